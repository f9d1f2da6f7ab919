// Where the window saves a download: the suggested name inside the download
// folder, never over an existing file.
#pragma once

#include <filesystem>
#include <string_view>

namespace vexa {

// `dir` / the last part of `suggested` ("下载" when it has none); when that is
// taken, "name (1).ext", "name (2).ext", ... — the first one that is free.
std::filesystem::path free_download_path(const std::filesystem::path& dir, std::string_view suggested);

}  // namespace vexa
