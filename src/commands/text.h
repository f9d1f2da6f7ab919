// Text helpers shared by command groups.
#pragma once

#include <string>
#include <string_view>

namespace vexa {

// Strips every character with the Unicode White_Space property from both ends
// of UTF-8 text; nothing inside is changed. Tracking numbers pass through this
// wherever they enter a command.
std::string trim_white_space(std::string_view s);

}  // namespace vexa
