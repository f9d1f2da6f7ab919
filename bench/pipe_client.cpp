/*
 * Runs a program as a child whose standard input and output are two pipes, and trades one line for
 * one line. ask() sends the whole request before it reads, and bytes past the reply's newline stay
 * in pending_ for the next call. Destruction ends the child's input, then waits for it.
 */
#include "pipe_client.h"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>

namespace vexa::bench {

PipeClient::PipeClient(const std::string& binary, const std::string& data_dir) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) throw std::runtime_error("pipe failed");
  pid_ = fork();
  if (pid_ < 0) throw std::runtime_error("fork failed");
  if (pid_ == 0) {
    dup2(in[0], STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(in[0]), close(in[1]), close(out[0]), close(out[1]);
    execl(binary.c_str(), binary.c_str(), "--data-dir", data_dir.c_str(), "pipe", static_cast<char*>(nullptr));
    // Reached only when execl fails; _exit skips the exit handlers and unflushed output copied
    // from the parent.
    _exit(127);
  }
  // If the parent kept out[1] open, read() would never report end of file after the child exits.
  close(in[0]), close(out[1]);
  to_child_ = in[1];
  from_child_ = out[0];
}

PipeClient::~PipeClient() {
  close(to_child_);  // end of input: the child answers what it has and exits
  close(from_child_);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string PipeClient::ask(const std::string& request) {
  const std::string line = request + "\n";
  for (std::size_t sent = 0; sent < line.size();) {
    const ssize_t n = write(to_child_, line.data() + sent, line.size() - sent);
    if (n <= 0) throw std::runtime_error("the pipe child stopped reading");
    sent += static_cast<std::size_t>(n);
  }
  for (;;) {
    if (const auto nl = pending_.find('\n'); nl != std::string::npos) {
      std::string reply = pending_.substr(0, nl);
      pending_.erase(0, nl + 1);
      return reply;
    }
    char buf[65536];
    const ssize_t n = read(from_child_, buf, sizeof buf);
    if (n <= 0) throw std::runtime_error("the pipe child ended");
    pending_.append(buf, static_cast<std::size_t>(n));
  }
}

}  // namespace vexa::bench
