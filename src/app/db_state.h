// DbState: the one lock that owns the one connection. Every database command
// borrows the connection under this lock; nothing else in the host locks.
#pragma once

#include <mutex>
#include <utility>

#include "store/conn.h"

namespace vexa {

class DbState {
 public:
  explicit DbState(Conn conn) : conn_(std::move(conn)) {}

  template <class F>
  auto with(F&& f) {
    std::lock_guard<std::mutex> lock(mu_);
    return f(conn_);
  }

  // A normal exit folds the write-ahead log back into the file and empties it,
  // so no log outlives the process: a backup restored by hand over vexa.db
  // then never meets a stale log at the next start.
  void checkpoint_for_exit() {
    std::lock_guard<std::mutex> lock(mu_);
    (void)conn_.run("PRAGMA wal_checkpoint(TRUNCATE)");
  }

 private:
  std::mutex mu_;
  Conn conn_;
};

}  // namespace vexa
