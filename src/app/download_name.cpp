/*
 * Builds a save path by reducing the suggested name to its last part and numbering it until no
 * directory entry has it.
 */
#include "app/download_name.h"

#include <string>

namespace vexa {

std::filesystem::path free_download_path(const std::filesystem::path& dir, std::string_view suggested) {
  // Only the last part: a suggested name never chooses the folder.
  std::filesystem::path name = std::filesystem::path(std::string(suggested)).filename();
  if (name.empty() || name == "." || name == "..") name = "下载";
  std::filesystem::path candidate = dir / name;
  const std::string stem = name.stem().string();
  const std::string ext = name.extension().string();
  // symlink_status does not follow links, so a dangling link also counts as taken.
  for (int n = 1; std::filesystem::exists(std::filesystem::symlink_status(candidate)); ++n) {
    candidate = dir / (stem + " (" + std::to_string(n) + ")" + ext);
  }
  return candidate;
}

}  // namespace vexa
