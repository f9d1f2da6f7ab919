#include "platform/memory.h"

#include <cstdlib>  // defines __GLIBC__ on glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace vexa::platform {

void keep_freed_memory() {
#if defined(__GLIBC__)
  // Blocks up to 32 MB (the most glibc allows) from the heap rather than
  // mappings of their own, and up to 256 MB of free memory kept at the heap's
  // top: the largest answers and what builds them fit below both.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  // One arena for every thread: commands also run on serve's and the window's
  // worker threads, whose own arenas would give their memory back regardless.
  mallopt(M_ARENA_MAX, 1);
#endif
}

}  // namespace vexa::platform
