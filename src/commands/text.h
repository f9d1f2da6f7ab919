// Text helpers shared by command groups.
#pragma once

#include <string>
#include <string_view>

namespace vexa {

// Strips every character with the Unicode White_Space property from both ends
// of UTF-8 text; nothing inside is changed. Tracking numbers pass through this
// wherever they enter a command.
std::string trim_white_space(std::string_view s);

// The shortest decimal text that reads back as the same double, never with an
// exponent and without a fraction when whole: 10, 2.5, 0.1, 0.0000001.
std::string shortest_decimal(double v);

}  // namespace vexa
