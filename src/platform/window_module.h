// The window lives in a library of its own, loaded only when a window is
// opened: GTK and WebKit, mapped at start-up, would otherwise add tens of
// megabytes to every `vexa call`, `pipe` and `serve`. The library and the
// executable come from one build and share the C++ runtime, so the table
// passes the types of window.h as they are.
#pragma once

#include <functional>

#include "platform/window.h"

namespace vexa::platform {

struct WindowApi {
  // False when there is no display.
  bool (*open_display)();
  void (*run_window)(const WindowOptions& options);
  void (*post_to_ui)(std::function<void()> fn);
};

}  // namespace vexa::platform

// The window library's one exported symbol.
extern "C" const vexa::platform::WindowApi* vexa_window_api();
