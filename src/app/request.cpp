#include "app/request.h"

namespace vexa {

Outcome<Request> parse_request(std::string_view text) {
  const Json req = Json::parse(text, nullptr, false);
  if (req.is_discarded() || !req.is_object()) {
    return Outcome<Request>::error("invalid request: expected one JSON object {\"cmd\": NAME, \"args\": {...}}");
  }
  const auto cmd = req.find("cmd");
  if (cmd == req.end() || !cmd->is_string()) return Outcome<Request>::error("invalid request: \"cmd\" must be a string");
  const auto args = req.find("args");
  return Request{cmd->get<std::string>(), args == req.end() ? Json(nullptr) : *args};
}

Json answer_json(const Result& r) {
  Json answer = Json::object();
  if (r.ok()) answer["ok"] = r.value();
  else answer["error"] = r.error_text();
  return answer;
}

}  // namespace vexa
