// The desktop window: one top-level window holding a web view that shows the
// embedded front end and talks to the host through a script-message bridge.
// One implementation file per platform (window_gtk.cpp on Linux); the build
// picks it. Everything here runs on the UI thread unless it says otherwise.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vexa::platform {

// One file the page may load, with its MIME type. The bytes must outlive the window.
struct PageFile {
  std::string_view mime;
  const unsigned char* data;
  std::size_t size;
};
using FileSource = std::function<std::optional<PageFile>(std::string_view path)>;

// Hands one answer (JSON text) back to the page's pending call. Call it
// exactly once, on the UI thread.
using Reply = std::function<void(std::string answer_json)>;
// One message from the page: its JSON text and the way to answer it.
using MessageHandler = std::function<void(std::string message_json, Reply reply)>;

// What a caller may do with the loaded page (used by the test build's self-test).
class PageControl {
 public:
  virtual ~PageControl() = default;
  // Runs `body` as the body of an async function in the page; `done` gets
  // (true, result as JSON) or (false, the error text).
  virtual void run_script(const std::string& body, std::function<void(bool, std::string)> done) = 0;
  // Writes a PNG of the visible page; `done` gets false on failure.
  virtual void snapshot(const std::filesystem::path& png, std::function<void(bool)> done) = 0;
  // Closes the window, which ends the event loop.
  virtual void close() = 0;
};

struct WindowOptions {
  std::string title;
  int width = 0, height = 0;          // initial inner size, logical pixels
  int min_width = 0, min_height = 0;  // minimum inner size
  std::filesystem::path storage_dir;  // the web view's persistent data (local storage)
  // Where a download with this suggested file name is saved.
  std::function<std::filesystem::path(const std::string& suggested)> download_path;
  bool dev_tools = false;             // context menu and inspector
  FileSource files;                   // served under the window's own origin
  MessageHandler on_message;          // the command bridge
  std::function<void(PageControl&)> on_loaded;  // optional: after the first page load
};

// Connects to the display. Answers why the window cannot open (no display,
// no window library), or nothing when it can.
std::optional<std::string> open_display();

// Shows the window and runs the event loop until the window is closed.
void run_window(const WindowOptions& options);

// Runs `fn` on the UI thread soon; safe to call from any thread.
void post_to_ui(std::function<void()> fn);

}  // namespace vexa::platform
