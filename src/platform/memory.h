// How the process's allocator treats memory given back.
#pragma once

namespace vexa::platform {

// The long lists are answers of tens of megabytes, built afresh on every call
// and freed after it. Keeps such memory in the process for the next call
// instead of handing it back to the system, which would fault it in again page
// by page: on years of data that costs as much as building the answer.
void keep_freed_memory();

}  // namespace vexa::platform
