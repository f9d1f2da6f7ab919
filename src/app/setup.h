// The setup step: find and create the data folder, open vexa.db, run the two
// set-up scripts and the migrations, and hand the connection to DbState.
// Any failure before the migrations ends start-up with "<step>: <error>".
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "app/db_state.h"
#include "bridge/result.h"

namespace vexa {

using DataDirRule = std::function<Outcome<std::filesystem::path>()>;

// The data folder rule: `--data-dir` when given, else VEXA_DATA_DIR when set,
// else the platform's per-user application-data folder for the identifier.
DataDirRule data_dir_rule(std::optional<std::filesystem::path> option);

Outcome<std::unique_ptr<DbState>> run_setup(const DataDirRule& data_dir);

}  // namespace vexa
