// Path services of the operating system: the application-data folder, the
// desktop, the temporary and download folders. One implementation file per
// platform; the build picks it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "bridge/result.h"

namespace vexa::platform {

// The per-user data folder of the application `app_id` (not created here).
Outcome<std::filesystem::path> app_data_dir(const std::string& app_id);

// The user's desktop folder with its trailing separator, as text, when the
// environment names it; no existence check.
std::optional<std::string> desktop_prefix();

// The system's temporary folder.
std::filesystem::path temp_dir();

// The user's download folder.
std::filesystem::path downloads_dir();

}  // namespace vexa::platform
