// The one JSON type of the host. Records keep their keys in insertion order,
// because every record's key order is part of the command contract.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace vexa {
using Json = nlohmann::ordered_json;
}

namespace vexa {

// One line of JSON text. Invalid UTF-8 (never produced by the host, but never
// worth a crash) is replaced rather than thrown on.
inline std::string to_text(const Json& v) {
  return v.dump(-1, ' ', false, Json::error_handler_t::replace);
}

}  // namespace vexa
