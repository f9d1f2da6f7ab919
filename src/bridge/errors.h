// The bridge's own error texts, for failures that occur before a command runs.
#pragma once

#include <string>
#include <string_view>

namespace vexa::errors {

// "Command NAME not found"
std::string command_not_found(std::string_view name);
// "invalid args `KEY` for command `NAME`: DETAIL"
std::string invalid_args(std::string_view key, std::string_view command, std::string_view detail);
// The detail for a required key that is absent or null.
std::string missing_key(std::string_view command, std::string_view key);
// The arguments as a whole are not a JSON object.
std::string args_not_object(std::string_view command, std::string_view detail);

}  // namespace vexa::errors
