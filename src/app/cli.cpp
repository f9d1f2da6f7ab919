#include "app/cli.h"

#include <istream>
#include <ostream>

namespace vexa {

namespace {

Json answer_line(const Result& r) {
  Json line = Json::object();
  if (r.ok()) line["ok"] = r.value();
  else line["error"] = r.error_text();
  return line;
}

Result run_request(const Registry& reg, Host& host, const std::string& text) {
  const Json req = Json::parse(text, nullptr, false);
  if (req.is_discarded() || !req.is_object()) {
    return Result::error("invalid request: expected one JSON object {\"cmd\": NAME, \"args\": {...}}");
  }
  const auto cmd = req.find("cmd");
  if (cmd == req.end() || !cmd->is_string()) return Result::error("invalid request: \"cmd\" must be a string");
  const auto args = req.find("args");
  return reg.dispatch(host, cmd->get<std::string>(), args == req.end() ? Json(nullptr) : *args);
}

}  // namespace

int run_call(const Registry& reg, Host& host, const std::string& name, const std::string& args_json,
             std::ostream& out) {
  const Json args = Json::parse(args_json, nullptr, false);
  const Result r = args.is_discarded() ? Result::error("invalid request: the arguments are not valid JSON")
                                       : reg.dispatch(host, name, args);
  out << to_text(r.ok() ? r.value() : Json(r.error_text())) << std::endl;
  return r.ok() ? 0 : 1;
}

int run_pipe(const Registry& reg, Host& host, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    out << to_text(answer_line(run_request(reg, host, line))) << std::endl;
  }
  return 0;
}

}  // namespace vexa
