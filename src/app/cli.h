// The headless entry points: one command (`call`) and a line protocol over
// standard input and output (`pipe`). Both use the same dispatcher as the window.
#pragma once

#include <iosfwd>
#include <string>

#include "app/registry.h"

namespace vexa {

// Prints the JSON result and answers 0, or prints the error text as a JSON
// string and answers 1.
int run_call(const Registry& reg, Host& host, const std::string& name, const std::string& args_json, std::ostream& out);

// One JSON request per input line, {"cmd": NAME, "args": {...}}; exactly one
// answer line per input line, {"ok": RESULT} or {"error": TEXT}, flushed at once.
int run_pipe(const Registry& reg, Host& host, std::istream& in, std::ostream& out);

}  // namespace vexa
