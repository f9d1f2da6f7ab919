// What commands that are not plain database commands may reach: the data
// folder rule, the clock, DbState and the update source. The clock, the folder
// and the update source are seams that tests set.
#pragma once

#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>

#include "app/db_state.h"
#include "bridge/result.h"
#include "commands/updater/update_config.h"

namespace vexa {

struct Host {
  // Resolves the data folder by the same rule as at start-up, on every call.
  std::function<Outcome<std::filesystem::path>()> data_dir;
  // Local wall-clock time.
  std::function<std::tm()> local_now;
  // Set by the setup step; null before it.
  std::unique_ptr<DbState> db;
  // Where updates come from: the build's settings, except in the test build.
  UpdateConfig update = release_update_config();

  Outcome<std::filesystem::path> db_path() const;

  // The clean end of a normal exit: empty the log, close the connection.
  void close();
};

}  // namespace vexa
