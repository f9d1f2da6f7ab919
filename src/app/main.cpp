// Parses the command line and wires the pieces: the data folder rule, the
// setup step, the command index and the chosen entry point.
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/identity.h"
#include "app/registry.h"
#include "app/setup.h"
#include "platform/clock.h"

namespace {

constexpr const char* kUsage =
    "Usage: vexa [--data-dir DIR] [COMMAND]\n"
    "\n"
    "  (no command)            open the window\n"
    "  call NAME [ARGS_JSON]   run one command and print its JSON result\n"
    "  pipe                    answer one JSON request per line of standard input\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "The data folder is DIR, else $VEXA_DATA_DIR, else the per-user data folder.\n";

int usage_error(const std::string& msg) {
  std::cerr << "vexa: " << msg << "\n\n" << kUsage;
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::filesystem::path> data_dir;
  std::size_t i = 0;
  for (; i < args.size(); ++i) {
    if (args[i] == "--help" || args[i] == "-h") {
      std::cout << kUsage;
      return 0;
    }
    if (args[i] == "--version" || args[i] == "-V") {
      std::cout << vexa::kProductName << ' ' << vexa::kAppVersion << '\n';
      return 0;
    }
    if (args[i] == "--data-dir") {
      if (++i == args.size()) return usage_error("--data-dir needs a folder");
      data_dir = args[i];
      continue;
    }
    break;
  }
  const std::string mode = i < args.size() ? args[i++] : "";
  if (mode.empty()) {
    std::cout << kUsage;
    return 0;
  }
  if (mode != "call" && mode != "pipe") return usage_error("unknown command '" + mode + "'");
  if (mode == "call" && (i >= args.size() || args.size() - i > 2)) return usage_error("call needs NAME [ARGS_JSON]");
  if (mode == "pipe" && i != args.size()) return usage_error("pipe takes no arguments");

  vexa::Registry reg;
  vexa::register_all_commands(reg);
  vexa::Host host{vexa::data_dir_rule(data_dir), vexa::platform::local_now, nullptr};
  auto db = vexa::run_setup(host.data_dir);
  if (!db.ok()) {
    std::cerr << db.error_text() << std::endl;
    return 1;
  }
  host.db = std::move(*db);

  int rc = 0;
  if (mode == "call") {
    rc = vexa::run_call(reg, host, args[i], i + 1 < args.size() ? args[i + 1] : "{}", std::cout);
  } else {
    std::ios::sync_with_stdio(false);
    rc = vexa::run_pipe(reg, host, std::cin, std::cout);
  }
  host.close();
  return rc;
}
