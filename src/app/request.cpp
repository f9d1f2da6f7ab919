#include "app/request.h"

#include <sstream>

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

void write_answer(std::ostream& out, const Result& r) {
  if (!r.ok()) {
    out << to_text(Json{{"error", r.error_text()}});
    return;
  }
  out << "{\"ok\":";
  if (r.is_text()) out << r.text();
  else out << to_text(r.value());
  out << '}';
}

std::string answer_text(const Result& r) {
  std::ostringstream out;
  write_answer(out, r);
  return std::move(out).str();
}

}  // namespace vexa
