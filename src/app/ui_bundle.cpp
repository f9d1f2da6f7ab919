/*
 * Finds an embedded UI file by a linear scan for the exact path.
 */
#include "app/ui_bundle.h"

namespace vexa {

const UiFile* find_ui_file(std::string_view path) {
  if (path.empty() || path == "/") path = "/index.html";
  for (const UiFile& f : ui_files()) {
    if (f.path == path) return &f;
  }
  return nullptr;
}

}  // namespace vexa
