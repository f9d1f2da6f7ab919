// Parses the command line and wires the pieces: the data folder rule, the
// setup step, the command index and the chosen entry point.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "app/cli.h"
#include "app/identity.h"
#include "app/registry.h"
#include "app/self_test.h"
#include "app/serve.h"
#include "app/setup.h"
#include "app/window_main.h"
#include "platform/clock.h"
#include "platform/memory.h"

namespace {

constexpr const char* kUsage =
    "Usage: vexa [--data-dir DIR] [COMMAND]\n"
    "\n"
    "  (no command)            open the window\n"
    "  serve [--port N]        serve the program to a web browser on 127.0.0.1; prints the\n"
    "                          address to open, with its per-run token\n"
    "  call NAME [ARGS_JSON]   run one command and print its JSON result\n"
    "  pipe                    answer one JSON request per line of standard input\n"
    "  --help                  show this text\n"
    "  --version               show the version\n"
    "\n"
    "The data folder is DIR, else $VEXA_DATA_DIR, else the per-user data folder.\n";

// `why` is spliced into the middle of a sentence, so it must be a clause without a full stop.
void no_window(const char* program, const std::string& why) {
  std::cerr << "vexa: " << why << ", so the window cannot open.\n"
               "Use the program in a web browser instead:\n"
               "\n"
               "  "
            << program
            << " serve [--port N]\n"
               "\n"
               "and open the address it prints.\n";
}

// Status 2 sets a mistake on the command line apart from the 1 used when a run fails.
int usage_error(const std::string& msg) {
  std::cerr << "vexa: " << msg << "\n\n" << kUsage;
  return 2;
}

// The value of `--port N`: 1 to 65535.
std::optional<int> parse_port(const std::string& text) {
  int port = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), port);
  // The end check rejects trailing text such as "80x", and ec catches values too big for an int. 0
  // is refused here because run_serve takes it to mean that the system picks the port.
  if (ec != std::errc() || end != text.data() + text.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::optional<std::filesystem::path> data_dir;
  vexa::SelfTestOptions self_test;
  std::size_t i = 0;
  // Options must come before the command: the loop stops at the first argument it does not know.
  // For `--data-dir d call x` it stops with i at 2, mode becomes "call", and i moves on to 3, the
  // command's own first argument.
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
      // Moves i onto the value; the loop's own increment then steps past it.
      if (++i == args.size()) return usage_error("--data-dir needs a folder");
      data_dir = args[i];
      continue;
    }
    if (vexa::take_self_test_option(args, i, self_test)) continue;
    break;
  }
  const std::string mode = i < args.size() ? args[i++] : "";
  int port = 0;
  if (mode == "serve") {
    if (i + 2 == args.size() && args[i] == "--port") {
      const auto p = parse_port(args[i + 1]);
      if (!p) return usage_error("--port needs a number from 1 to 65535");
      port = *p;
    } else if (i != args.size()) {
      return usage_error("serve takes only --port N");
    }
  } else if (mode == "call") {
    // Here i points at NAME, so one or two arguments may remain. The first test is needed because
    // a missing NAME leaves a difference of 0, which the second would accept.
    if (i >= args.size() || args.size() - i > 2) return usage_error("call needs NAME [ARGS_JSON]");
  } else if (mode == "pipe") {
    if (i != args.size()) return usage_error("pipe takes no arguments");
  } else if (!mode.empty()) {
    return usage_error("unknown command '" + mode + "'");
  } else if (const auto why = vexa::window_unavailable()) {
    no_window(argv[0], *why);
    return 1;
  }

  vexa::platform::keep_freed_memory();
  vexa::Registry reg;
  vexa::register_all_commands(reg);
  // The null is the database, which is filled in once setup succeeds. The update source is not
  // listed and keeps its default initialiser, which the next line may replace.
  vexa::Host host{vexa::data_dir_rule(data_dir), vexa::platform::local_now, nullptr};
  vexa::take_self_test_update_source(host.update);
  auto db = vexa::run_setup(host.data_dir);
  if (!db.ok()) {
    std::cerr << db.error_text() << std::endl;
    return 1;
  }
  host.db = std::move(*db);

  int rc = 0;
  if (mode.empty()) {
    return vexa::run_window_app(reg, host, self_test);
  } else if (mode == "serve") {
    return vexa::run_serve(reg, host, port, std::cout);
  } else if (mode == "call") {
    rc = vexa::run_call(reg, host, args[i], i + 1 < args.size() ? args[i + 1] : "{}", std::cout);
  } else {
    // Unties the C++ streams from C stdio to make line traffic cheaper; from here on, C stdio
    // calls must not be mixed with std::cin or std::cout.
    std::ios::sync_with_stdio(false);
    rc = vexa::run_pipe(reg, host, std::cin, std::cout);
  }
  // Only call and pipe get here; run_serve closes the host itself once its listening ends.
  host.close();
  return rc;
}
