#include "commands/updater/update_info.h"

#include <set>
#include <vector>

namespace vexa {

std::optional<UpdateInfo> parse_update_info(std::string_view body) {
  // The JSON reader keeps the last of repeated keys silently; the keys seen in
  // each open object are tracked to refuse them instead.
  std::vector<std::set<std::string>> open_objects;
  bool repeated = false;
  const Json::parser_callback_t watch = [&](int, Json::parse_event_t event, Json& parsed) {
    if (event == Json::parse_event_t::object_start) open_objects.emplace_back();
    if (event == Json::parse_event_t::object_end) open_objects.pop_back();
    if (event == Json::parse_event_t::key && !open_objects.back().insert(parsed.get<std::string>()).second) {
      repeated = true;
    }
    return true;
  };
  const Json doc = Json::parse(body.begin(), body.end(), watch, false);
  if (doc.is_discarded() || repeated || !doc.is_object()) return std::nullopt;

  UpdateInfo info;
  for (auto [key, field] : {std::pair{"version", &info.version}, {"url", &info.url}, {"notes", &info.notes}}) {
    const auto it = doc.find(key);
    if (it == doc.end() || !it->is_string()) return std::nullopt;
    *field = it->get<std::string>();
  }
  return info;
}

Json to_json(const UpdateInfo& info) {
  Json out = Json::object();
  out["version"] = info.version;
  out["url"] = info.url;
  out["notes"] = info.notes;
  return out;
}

}  // namespace vexa
