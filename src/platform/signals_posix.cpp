/*
 * Turns SIGINT and SIGTERM into one callback on an ordinary thread. The handler writes a byte to a
 * pipe, and a detached thread blocked in read then runs the callback.
 */
#include <signal.h>
#include <unistd.h>

#include <thread>

#include "platform/signals.h"

namespace vexa::platform {

namespace {

int wake_fd = -1;

// Only an async-signal-safe write here; the waiting thread does the rest.
void on_signal(int) {
  const char byte = 1;
  (void)!write(wake_fd, &byte, 1);
}

}  // namespace

void on_stop_request(std::function<void()> fn) {
  int fds[2];
  if (pipe(fds) != 0) return;
  // Set before the handlers are installed, since on_signal writes to it.
  wake_fd = fds[1];
  struct sigaction sa {};
  sa.sa_handler = on_signal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGINT, &sa, nullptr);
  sigaction(SIGTERM, &sa, nullptr);
  std::thread([read_fd = fds[0], fn = std::move(fn)] {
    char byte = 0;
    while (read(read_fd, &byte, 1) < 0) {
    }
    fn();
  }).detach();
}

}  // namespace vexa::platform
