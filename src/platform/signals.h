// Requests to stop from outside the process (Ctrl+C, a termination signal).
#pragma once

#include <functional>

namespace vexa::platform {

// Calls `fn` once, on a thread of its own, when the process is asked to stop.
void on_stop_request(std::function<void()> fn);

}  // namespace vexa::platform
