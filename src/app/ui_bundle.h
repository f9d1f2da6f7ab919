// The front end compiled into the executable: every file of the UI build with
// its path under the site root ("/index.html", "/assets/...") and MIME type.
// The table is generated at build time (cmake/build_ui.cmake); nothing is read
// from disk at run time.
#pragma once

#include <span>
#include <string_view>

namespace vexa {

struct UiFile {
  std::string_view path;
  std::string_view mime;
  std::span<const unsigned char> bytes;
};

std::span<const UiFile> ui_files();

// The file served for a request path: "/" is the entry document; a query or
// fragment is not part of the path. Null when the bundle has no such file.
const UiFile* find_ui_file(std::string_view path);

}  // namespace vexa
