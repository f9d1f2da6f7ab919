// A fixed set of worker threads taking jobs from one queue, first in first
// out: the window's asynchronous pool for the commands that may wait on the
// network (Kind::Task), so the UI thread never does.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace vexa {

class WorkerPool {
 public:
  explicit WorkerPool(unsigned threads);
  // Lets the running jobs finish, drops the queued ones, joins the threads.
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void submit(std::function<void()> job);
  // True when no job is running or waiting.
  bool idle();

 private:
  void work();

  std::mutex mu_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  unsigned running_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace vexa
