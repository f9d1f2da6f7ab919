// The request and answer shapes shared by the line protocol (`pipe`), the
// window's bridge and the HTTP bridge of `vexa serve`: a request is
// {"cmd": NAME, "args": {...}}, an answer {"ok": RESULT} or {"error": TEXT}.
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "bridge/json.h"
#include "bridge/result.h"

namespace vexa {

struct Request {
  std::string cmd;
  Json args;  // null when the request has none
};

// Reads one request; the error text says what is wrong with it.
Outcome<Request> parse_request(std::string_view text);

// The answer object for one command outcome, as one line of JSON text without
// the line end. A value held as text is spliced in, never copied whole first.
void write_answer(std::ostream& out, const Result& r);
std::string answer_text(Result r);

}  // namespace vexa
