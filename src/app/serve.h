// `vexa serve`: the embedded front end and the command dispatcher over HTTP on
// 127.0.0.1, for an ordinary browser and the browser tests.
#pragma once

#include <ostream>

#include "app/registry.h"

namespace vexa {

// The header that must carry the per-run token on every command call.
inline constexpr const char* kTokenHeader = "X-Vexa-Token";

// Serves until the process is asked to stop. Prints one line, the address
// with the token, to `out`. Port 0 lets the system choose a free port.
int run_serve(const Registry& reg, Host& host, int port, std::ostream& out);

}  // namespace vexa
