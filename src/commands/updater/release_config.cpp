// The update settings fixed when the program is built (CMake cache variables
// VEXA_UPDATE_BASE_URL and VEXA_UPDATE_PUBLIC_KEY, passed to this file alone).
#include "commands/updater/update_config.h"

#if !defined(VEXA_UPDATE_BASE_URL) || !defined(VEXA_UPDATE_PUBLIC_KEY)
#error "the build must define VEXA_UPDATE_BASE_URL and VEXA_UPDATE_PUBLIC_KEY"
#endif

namespace vexa {

UpdateConfig release_update_config() { return {VEXA_UPDATE_BASE_URL, "", VEXA_UPDATE_PUBLIC_KEY}; }

}  // namespace vexa
