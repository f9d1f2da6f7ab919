// The window functions of window.h, forwarded to the window library, which is
// loaded from beside the executable the first time a window is asked for.
#include <dlfcn.h>

#include <filesystem>
#include <string>
#include <system_error>
#include <utility>

#include "platform/window_module.h"

namespace vexa::platform {

namespace {

// The window library's table, or why it could not be loaded.
struct Loaded {
  const WindowApi* api = nullptr;
  std::string error;
};

Loaded load() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec) return {nullptr, "cannot find the window library: " + ec.message()};
  // The build names the library (VEXA_WINDOW_MODULE) and puts it there.
  const auto path = exe.parent_path() / VEXA_WINDOW_MODULE;
  // Never unloaded: GTK keeps threads and handlers that outlive any caller.
  void* lib = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (lib == nullptr) return {nullptr, std::string("cannot load the window library: ") + dlerror()};
  auto entry = reinterpret_cast<const WindowApi* (*)()>(dlsym(lib, "vexa_window_api"));
  if (entry == nullptr) return {nullptr, path.string() + " is not the window library"};
  return {entry(), {}};
}

const Loaded& loaded() {
  static const Loaded once = load();
  return once;
}

}  // namespace

std::optional<std::string> open_display() {
  const Loaded& l = loaded();
  if (l.api == nullptr) return l.error;
  if (!l.api->open_display()) return "no display is available";
  return std::nullopt;
}

// Only reached after open_display() succeeded, so the library is there.
void run_window(const WindowOptions& options) { loaded().api->run_window(options); }

void post_to_ui(std::function<void()> fn) { loaded().api->post_to_ui(std::move(fn)); }

}  // namespace vexa::platform
