// Lets callers on many threads through one at a time, in the order they
// arrived: a ticket queue.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>

namespace vexa {

class ArrivalOrder {
 public:
  // Holds the turn for its lifetime.
  class Turn {
   public:
    explicit Turn(ArrivalOrder& q) : q_(q) {
      std::unique_lock<std::mutex> lock(q_.mu_);
      const std::uint64_t mine = q_.next_++;
      q_.cv_.wait(lock, [&] { return q_.serving_ == mine; });
    }
    ~Turn() {
      {
        std::lock_guard<std::mutex> lock(q_.mu_);
        ++q_.serving_;
      }
      q_.cv_.notify_all();
    }
    Turn(const Turn&) = delete;
    Turn& operator=(const Turn&) = delete;

   private:
    ArrivalOrder& q_;
  };

 private:
  std::mutex mu_;
  std::condition_variable cv_;
  std::uint64_t next_ = 0;
  std::uint64_t serving_ = 0;
};

}  // namespace vexa
