// A child process of the built binary with pipes on its standard input and
// output, for tests that kill it, race it or talk to it line by line.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa::testing {

class Child {
 public:
  // Starts `argv[0]` with `argv` in the folder `cwd` (the test's own when empty).
  explicit Child(const std::vector<std::string>& argv, const std::filesystem::path& cwd = {});
  ~Child();  // kills and reaps a child still running
  Child(const Child&) = delete;
  Child& operator=(const Child&) = delete;

  // False once the child no longer reads.
  bool write(std::string_view text);
  void close_input();
  // The next line of output without its newline; empty when none came in
  // time or the output ended.
  std::optional<std::string> read_line(std::chrono::steady_clock::time_point deadline);
  void kill(int signal);
  // The exit code, or 128 + the signal that ended it.
  int wait();

 private:
  pid_t pid_ = -1;
  int in_ = -1;
  int out_ = -1;
  std::string buffered_;
};

// Runs the binary to its end: the exit code (as Child::wait) and all it printed.
struct Finished {
  int code;
  std::string out;
};
Finished run_to_end(const std::vector<std::string>& argv, std::string_view input = {});

}  // namespace vexa::testing
