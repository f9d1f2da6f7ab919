#include <spawn.h>

#include <csignal>
#include <cstdlib>

#include "platform/os_error.h"
#include "platform/process.h"

extern char** environ;

namespace vexa::platform {

std::string program_file_name(std::string_view stem) { return std::string(stem) + ".run"; }

Outcome<bool> start_detached(const std::filesystem::path& program, const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  // Its own session, so it survives the end of this process and its terminal;
  // no signal blocked or ignored that a worker thread of this one had set.
  posix_spawnattr_t attr;
  posix_spawnattr_init(&attr);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&attr, &none);
  posix_spawnattr_setsigdefault(&attr, &defaults);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  pid_t pid = 0;
  const int rc = posix_spawn(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
  posix_spawnattr_destroy(&attr);
  if (rc != 0) return Outcome<bool>::error(os_error_text(rc));
  return true;
}

void exit_now(int code) { std::_Exit(code); }

}  // namespace vexa::platform
