// Database commands run on the UI thread, one at a time, in the order the page
// sends them; the update commands (Kind::Task) run on the worker pool and
// their answers go back to the UI thread.
#include "app/window_main.h"

#include <cstdlib>

#include "app/download_name.h"
#include "app/identity.h"
#include "app/request.h"
#include "app/ui_bundle.h"
#include "app/worker_pool.h"
#include "platform/paths.h"
#include "platform/window.h"

namespace vexa {

namespace {

// Context menu and inspector only in debug builds (set by the build).
constexpr bool kDevTools = VEXA_DEV_TOOLS;

std::optional<platform::PageFile> page_file(std::string_view path) {
  const UiFile* f = find_ui_file(path);
  if (f == nullptr) return std::nullopt;
  return platform::PageFile{f->mime, f->bytes.data(), f->bytes.size()};
}

}  // namespace

std::optional<std::string> window_unavailable() { return platform::open_display(); }

int run_window_app(const Registry& reg, Host& host, const SelfTestOptions& test) {
  WorkerPool pool(2);
  platform::WindowOptions w;
  w.title = kWindowTitle;
  w.width = 1280;
  w.height = 800;
  w.min_width = 1024;
  w.min_height = 600;
  // Local storage (appMode, appTheme) lives in the data folder; setup has resolved it.
  w.storage_dir = *host.data_dir() / "webview";
  w.download_path = [](const std::string& suggested) {
    const auto dir = platform::downloads_dir();
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);  // a missing folder would fail the download
    return free_download_path(dir, suggested);
  };
  w.dev_tools = kDevTools;
  w.files = page_file;
  w.on_message = [&](std::string message, platform::Reply reply) {
    auto req = parse_request(message);
    if (!req.ok()) return reply(answer_text(req.as_error()));
    const Command* cmd = reg.find(req->cmd);
    if (cmd == nullptr || cmd->kind != Kind::Task) return reply(answer_text(reg.dispatch(host, req->cmd, req->args)));
    pool.submit([&reg, &host, req = std::move(*req), reply = std::move(reply)] {
      auto answer = answer_text(reg.dispatch(host, req.cmd, req.args));
      platform::post_to_ui([reply, answer = std::move(answer)] { reply(answer); });
    });
  };

  int exit_code = 0;
  attach_self_test(w, test, exit_code);
  platform::run_window(w);
  host.close();
  // An update command may still wait on the network; the database is closed,
  // so the process ends now instead of waiting for it.
  if (!pool.idle()) std::_Exit(exit_code);
  return exit_code;
}

}  // namespace vexa
