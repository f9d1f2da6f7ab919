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

std::string answer_text(Result r) {
  if (!r.ok()) return error_answer(r);
  // A long list's text takes the envelope in its own buffer rather than being
  // copied into a new one: tens of megabytes of fresh memory saved a call.
  std::string answer = r.is_text() ? std::move(r).take_text() : to_text(r.value());
  answer.insert(0, kOkOpen);
  answer += kOkClose;
  return answer;
}

}  // namespace vexa
