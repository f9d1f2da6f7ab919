/*
 * Downloads an installer into memory, writes it to the temp directory, checks its signature with
 * the configured key, starts it and ends this process. Each step needs the one before to succeed,
 * so a failure returns an error and leaves this program running.
 */
#include <fstream>
#include <iterator>

#include "commands/updater/signature.h"
#include "commands/updater/updater.h"
#include "platform/files.h"
#include "platform/http.h"
#include "platform/paths.h"
#include "platform/process.h"

namespace vexa {

namespace {

// The file as it lies on the disk now, the bytes that will run.
Outcome<std::string> read_back(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  // A file that could not be opened yields zero bytes, just as an empty one does; is_open tells
  // the two apart.
  if (!in.is_open() || in.bad()) return Outcome<std::string>::error("无法读取已下载的安装程序");
  return bytes;
}

// The vendor's signature of the installer, published beside it.
Outcome<bool> check_installer(const UpdateConfig& config, const std::string& url, const std::filesystem::path& file) {
  // The suffix goes on the end of the whole url, so the url has to end with the installer's file
  // name.
  const auto sig = platform::http_get({url + ".sig", 0, config.ca_file});
  if (sig.error) return Outcome<bool>::error("无法下载签名（" + sig.error->text + "）");
  const auto bytes = read_back(file);
  if (!bytes.ok()) return Outcome<bool>::error_of(bytes);
  return verify_signature(*bytes, sig.body, config.public_key);
}

}  // namespace

Result download_and_install_update(const UpdateConfig& config, const std::string& url) {
  const auto installer = platform::temp_dir() / platform::program_file_name("vexa_update");

  const auto download = platform::http_get({url, 0, config.ca_file});
  if (download.error) {
    const char* prefix = download.error->stage == platform::HttpStage::Send ? "下载失败：" : "读取数据失败：";
    return Result::error(prefix + download.error->text);
  }

  // The bytes go to the path replace_file passes in, not straight to installer. The signature
  // check reads installer, so it has to follow this call.
  const auto written = platform::replace_file(installer, platform::FileUse::Program,
                                              [&](const std::filesystem::path& fresh) {
                                                return platform::write_file(fresh, download.body);
                                              });
  if (!written.ok()) return Result::error("写入文件失败：" + written.error_text());

  // Has to stay ahead of start_detached: a file that fails here is not started, though this
  // function leaves it on disk.
  if (auto checked = check_installer(config, url, installer); !checked.ok()) {
    return Result::error("安装程序校验失败：" + checked.error_text());
  }

  if (auto started = platform::start_detached(installer, {"/S"}); !started.ok()) {
    return Result::error("启动安装程序失败：" + started.error_text());
  }
  // The installer replaces this program; nothing here may outlive the hand-off.
  platform::exit_now(0);
}

}  // namespace vexa
