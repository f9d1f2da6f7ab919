/*
 * Runs submitted jobs on threads that share one queue; mu_ guards the queue, the running count and
 * the stop flag.
 */
#include "app/worker_pool.h"

namespace vexa {

WorkerPool::WorkerPool(unsigned threads) {
  threads_.reserve(threads);
  for (unsigned i = 0; i < threads; ++i) threads_.emplace_back([this] { work(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mu_);
    stopping_ = true;
    queue_.clear();
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void WorkerPool::submit(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(mu_);
    queue_.push_back(std::move(job));
  }
  wake_.notify_one();
}

bool WorkerPool::idle() {
  std::lock_guard<std::mutex> lock(mu_);
  return running_ == 0 && queue_.empty();
}

void WorkerPool::work() {
  std::unique_lock<std::mutex> lock(mu_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
    if (stopping_) return;
    auto job = std::move(queue_.front());
    queue_.pop_front();
    // Counted under the same lock as the pop, so idle() never sees a taken job as neither waiting
    // nor running.
    ++running_;
    // Released while the job runs, so submit() and the other workers can proceed.
    lock.unlock();
    job();
    lock.lock();
    --running_;
  }
}

}  // namespace vexa
