// Starting programs and ending this process. One implementation file per
// platform; the build picks it.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "bridge/result.h"

namespace vexa::platform {

// The file name of a downloaded program called `stem` on this platform.
std::string program_file_name(std::string_view stem);

// Starts `program` with `args` as a new, independent process that outlives
// this one and is not waited for. Fails with "<message> (os error N)".
Outcome<bool> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args);

// Ends this process at once with `code`: no destructors, no exit handlers, no
// flushing of buffers.
[[noreturn]] void exit_now(int code);

}  // namespace vexa::platform
