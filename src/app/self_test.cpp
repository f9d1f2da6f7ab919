/*
 * Collects the test options and drives the window's self-test through nested callbacks: page load
 * runs the script, its result may lead to a snapshot, and the last step closes the page.
 */
#include "app/self_test.h"

#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>

namespace vexa {

bool take_self_test_option(const std::vector<std::string>& args, std::size_t& i, SelfTestOptions& out) {
  // Both options need a value, so one standing last is not taken, and main then reports it as an
  // unknown command.
  if (i + 1 >= args.size()) return false;
  if (args[i] == "--self-test-script") out.script = args[++i];
  else if (args[i] == "--self-test-snapshot") out.snapshot = args[++i];
  else return false;
  return true;
}

void attach_self_test(platform::WindowOptions& window, const SelfTestOptions& test, int& exit_code) {
  if (test.script.empty()) return;
  std::ifstream in(test.script, std::ios::binary);
  std::stringstream body;
  body << in.rdbuf();
  // Asked of the file stream, not of body: an empty script sets the fail bit on body only and
  // still counts as readable.
  const bool readable = static_cast<bool>(in);
  exit_code = 1;  // until the script says otherwise
  window.on_loaded = [body = body.str(), readable, snapshot = test.snapshot, &exit_code](platform::PageControl& page) {
    if (!readable) {
      std::cerr << "self-test: cannot read the script" << std::endl;
      page.close();
      return;
    }
    page.run_script(body, [&page, snapshot, &exit_code](bool ok, std::string result) {
      (ok ? std::cout : std::cerr) << result << std::endl;
      exit_code = ok ? 0 : 1;
      if (snapshot.empty()) {
        page.close();
        return;
      }
      page.snapshot(snapshot, [&page, &exit_code](bool saved) {
        if (!saved) {
          std::cerr << "self-test: the snapshot was not saved" << std::endl;
          exit_code = 1;
        }
        page.close();
      });
    });
  };
}

void take_self_test_update_source(UpdateConfig& config) {
  const char* base_url = std::getenv("VEXA_TEST_UPDATE_BASE_URL");
  if (base_url == nullptr) return;
  const char* ca_file = std::getenv("VEXA_TEST_UPDATE_CA_FILE");
  const char* public_key = std::getenv("VEXA_TEST_UPDATE_PUBLIC_KEY");
  // Replaces the whole source: a variable that is unset becomes an empty string and does not keep
  // the earlier value.
  config = {base_url, ca_file ? ca_file : "", public_key ? public_key : ""};
}

}  // namespace vexa
