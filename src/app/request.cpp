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

namespace {

// The value goes between these, spliced in as it is.
constexpr std::string_view kOkOpen = "{\"ok\":";
constexpr char kOkClose = '}';

std::string error_answer(const Result& r) { return to_text(Json{{"error", r.error_text()}}); }

}  // namespace

void write_answer(std::ostream& out, const Result& r) {
  if (!r.ok()) {
    out << error_answer(r);
    return;
  }
  out << kOkOpen;
  if (r.is_text()) out << r.text();
  else out << to_text(r.value());
  out << kOkClose;
}

std::string answer_text(const Result& r) {
  if (!r.ok()) return error_answer(r);
  std::string tree;
  if (!r.is_text()) tree = to_text(r.value());
  const std::string& value = r.is_text() ? r.text() : tree;
  std::string answer;
  answer.reserve(kOkOpen.size() + value.size() + 1);
  answer.append(kOkOpen).append(value) += kOkClose;
  return answer;
}

}  // namespace vexa
