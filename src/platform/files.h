// Writing a file that takes the place of another in one step. One
// implementation file per platform; the build picks it.
#pragma once

#include <filesystem>
#include <functional>
#include <string_view>

#include "bridge/result.h"

namespace vexa::platform {

enum class FileUse {
  Data,     // an ordinary file
  Program,  // a program its owner may run
};

using FillFile = std::function<Outcome<bool>(const std::filesystem::path& fresh)>;

// Creates a new, empty file with a unique name beside `target` (the same
// folder), lets `fill` write it through its path, and then moves it over
// `target`, replacing an existing file in one step. When anything fails the
// new file is removed and `target` is left as it was; no folder is created.
// The system's failures read "<message> (os error N)"; those of `fill` pass
// through unchanged.
Outcome<bool> replace_file(const std::filesystem::path& target, FileUse use, const FillFile& fill);

// Writes `bytes` to the existing file `path`, replacing its contents, and
// flushes them to the disk.
Outcome<bool> write_file(const std::filesystem::path& path, std::string_view bytes);

}  // namespace vexa::platform
