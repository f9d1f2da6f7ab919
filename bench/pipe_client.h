// The real `vexa pipe` as a child process: one request line in, one answer
// line out, for timing a command's full round trip.
#pragma once

#include <string>
#include <sys/types.h>

namespace vexa::bench {

class PipeClient {
 public:
  PipeClient(const std::string& binary, const std::string& data_dir);
  ~PipeClient();
  PipeClient(const PipeClient&) = delete;
  PipeClient& operator=(const PipeClient&) = delete;

  // Sends one request line and answers the reply line.
  std::string ask(const std::string& request);

 private:
  pid_t pid_ = -1;
  int to_child_ = -1;
  int from_child_ = -1;
  std::string pending_;
};

}  // namespace vexa::bench
