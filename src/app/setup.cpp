/*
 * Resolves the data folder through the rule it is given, opens the database inside it and prepares
 * it before moving the connection into the returned DbState. Each step needs the one before it,
 * and a checked failure returns at once through fail().
 */
#include "app/setup.h"

#include <cstdlib>

#include "app/identity.h"
#include "platform/os_error.h"
#include "platform/paths.h"
#include "store/indexes.h"
#include "store/schema.h"

namespace vexa {

namespace {

using Setup = Outcome<std::unique_ptr<DbState>>;

Setup fail(const char* step, const std::string& cause) { return Setup::error(std::string(step) + ": " + cause); }

}  // namespace

DataDirRule data_dir_rule(std::optional<std::filesystem::path> option) {
  return [option]() -> Outcome<std::filesystem::path> {
    if (option) return *option;
    // A variable set to an empty text counts as unset and falls through to the platform folder.
    if (const char* env = std::getenv("VEXA_DATA_DIR"); env && *env) return std::filesystem::path(env);
    return platform::app_data_dir(kAppIdentifier);
  };
}

Setup run_setup(const DataDirRule& data_dir) {
  auto dir = data_dir();
  if (!dir.ok()) return fail("failed to get app data dir", dir.error_text());

  std::error_code ec;
  // A folder that already exists leaves ec clear, so later starts pass too.
  std::filesystem::create_directories(*dir, ec);
  if (ec) return fail("failed to create app data dir", platform::os_error_text(ec));

  auto conn = Conn::open((*dir / kDatabaseFileName).string());
  if (!conn.ok()) return fail("failed to open database", conn.error_text());

  for (const char* script : {kConnectionSettings, kTableDefinitions}) {
    if (auto r = conn->exec_script(script); !r.ok()) return fail("failed to initialize database", r.error_text());
  }
  run_migrations(*conn);
  create_startup_indexes(*conn);
  // Moves the connection out, so this must stay the last use of conn.
  return std::make_unique<DbState>(std::move(*conn));
}

}  // namespace vexa
