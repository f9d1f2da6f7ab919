/*
 * Derives the Linux folders from environment variables and, for temporary files, the standard
 * library's lookup. A missing HOME is an error for the data folder, no value for the desktop and
 * /tmp for downloads.
 */
#include <cstdlib>

#include "platform/paths.h"

namespace vexa::platform {

namespace {

std::optional<std::string> env(const char* name) {
  const char* v = std::getenv(name);
  // A variable set to nothing counts as unset, so the fallbacks apply to it too.
  if (v == nullptr || *v == '\0') return std::nullopt;
  return std::string(v);
}

}  // namespace

// $XDG_DATA_HOME/APP_ID, or ~/.local/share/APP_ID when that is unset or not
// absolute (the XDG rule ignores relative values).
Outcome<std::filesystem::path> app_data_dir(const std::string& app_id) {
  if (auto xdg = env("XDG_DATA_HOME"); xdg && std::filesystem::path(*xdg).is_absolute()) {
    return std::filesystem::path(*xdg) / app_id;
  }
  auto home = env("HOME");
  if (!home) return Outcome<std::filesystem::path>::error("could not determine the home directory: HOME is not set");
  return std::filesystem::path(*home) / ".local" / "share" / app_id;
}

std::optional<std::string> desktop_prefix() {
  auto home = env("HOME");
  if (!home) return std::nullopt;
  return *home + "/Desktop/";
}

std::filesystem::path temp_dir() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  // The lookup fails when, say, TMPDIR names no existing folder; the error_code form reports that
  // instead of throwing.
  return ec ? std::filesystem::path("/tmp") : p;
}

std::filesystem::path downloads_dir() {
  if (auto d = env("XDG_DOWNLOAD_DIR")) return *d;
  auto home = env("HOME");
  return std::filesystem::path(home ? *home : "/tmp") / "Downloads";
}

}  // namespace vexa::platform
