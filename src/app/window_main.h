// The desktop entry point: the main window showing the embedded front end,
// wired to the command dispatcher.
#pragma once

#include <optional>
#include <string>

#include "app/registry.h"
#include "app/self_test.h"

namespace vexa {

// Why the window cannot open here, or nothing when it can.
std::optional<std::string> window_unavailable();

// Runs the window until it is closed; answers the exit code. The setup step
// has run: `host.db` is open.
int run_window_app(const Registry& reg, Host& host, const SelfTestOptions& test);

}  // namespace vexa
