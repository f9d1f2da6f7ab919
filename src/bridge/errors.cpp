/*
 * Builds the bridge's error texts by plain concatenation, with names and details inserted as
 * given.
 */
#include "bridge/errors.h"

namespace vexa::errors {

std::string command_not_found(std::string_view name) {
  return "Command " + std::string(name) + " not found";
}

std::string invalid_args(std::string_view key, std::string_view command, std::string_view detail) {
  return "invalid args `" + std::string(key) + "` for command `" + std::string(command) + "`: " + std::string(detail);
}

// Serves as the detail of invalid_args: delete_batch without id gives "invalid args `id` for
// command `delete_batch`: command delete_batch missing required key id".
std::string missing_key(std::string_view command, std::string_view key) {
  return "command " + std::string(command) + " missing required key " + std::string(key);
}

std::string args_not_object(std::string_view command, std::string_view detail) {
  return "invalid args for command `" + std::string(command) + "`: " + std::string(detail);
}

}  // namespace vexa::errors
