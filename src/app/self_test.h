// What only the test build (vexa_selftest) can do. The window's self-test:
// after the first page load it runs a script in the page, prints the script's
// result as JSON, optionally saves a snapshot of the page, and closes the
// window; the exit code says whether the script succeeded. A local update
// service: tests point the updater at their own origin, certificate and key.
// The release executable links the stand-in that knows none of this.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "commands/updater/update_config.h"
#include "platform/window.h"

namespace vexa {

struct SelfTestOptions {
  std::filesystem::path script;    // body of an async function run in the page
  std::filesystem::path snapshot;  // PNG of the page after the script; optional
};

// Takes `--self-test-script FILE` or `--self-test-snapshot PNG` at args[i]
// (advancing i past its value). False when args[i] is neither, or in the
// release executable.
bool take_self_test_option(const std::vector<std::string>& args, std::size_t& i, SelfTestOptions& out);

// Installs the self-test on the window when a script was given; `exit_code`
// receives its outcome and must outlive the window.
void attach_self_test(platform::WindowOptions& window, const SelfTestOptions& test, int& exit_code);

// Takes the update source from VEXA_TEST_UPDATE_BASE_URL, VEXA_TEST_UPDATE_CA_FILE
// and VEXA_TEST_UPDATE_PUBLIC_KEY when the first is set; the release
// executable keeps its own.
void take_self_test_update_source(UpdateConfig& config);

}  // namespace vexa
