// UpdateInfo: what the update service publishes about its newest version.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "bridge/json.h"

namespace vexa {

struct UpdateInfo {
  std::string version;
  std::string url;
  std::string notes;
};

// Strict reading of a published body: exactly one JSON object, white space
// around it allowed; `version`, `url` and `notes` present and strings (other
// keys are ignored); no object in it repeats a key. Anything else: nullopt.
std::optional<UpdateInfo> parse_update_info(std::string_view body);

// The record with its keys in order: version, url, notes.
Json to_json(const UpdateInfo& info);

}  // namespace vexa
