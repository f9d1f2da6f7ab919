/*
 * Turns text into dispatcher calls. run_call parses its arguments itself, while run_pipe passes
 * each line through run_request, and both end in Registry::dispatch.
 */
#include "app/cli.h"

#include <istream>
#include <ostream>

#include "app/request.h"

namespace vexa {

namespace {

Result run_request(const Registry& reg, Host& host, const std::string& text) {
  const auto req = parse_request(text);
  if (!req.ok()) return req.as_error();
  return reg.dispatch(host, req->cmd, req->args);
}

}  // namespace

int run_call(const Registry& reg, Host& host, const std::string& name, const std::string& args_json,
             std::ostream& out) {
  // With exceptions switched off, bad JSON comes back as a discarded value, which the next line
  // turns into an ordinary error.
  const Json args = Json::parse(args_json, nullptr, false);
  const Result r = args.is_discarded() ? Result::error("invalid request: the arguments are not valid JSON")
                                       : reg.dispatch(host, name, args);
  if (!r.ok()) out << to_text(Json(r.error_text()));
  else if (r.is_text()) out << r.text();
  else out << to_text(r.value());
  out << std::endl;
  return r.ok() ? 0 : 1;
}

int run_pipe(const Registry& reg, Host& host, std::istream& in, std::ostream& out) {
  std::string line;
  while (std::getline(in, line)) {
    write_answer(out, run_request(reg, host, line));
    out << std::endl;
  }
  // A failed request is reported in its own answer line and does not change the exit status.
  return 0;
}

}  // namespace vexa
