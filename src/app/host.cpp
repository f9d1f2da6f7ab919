/*
 * Derives the database path from the folder rule, and closes the database at most once.
 */
#include "app/host.h"

#include "app/identity.h"

namespace vexa {

Outcome<std::filesystem::path> Host::db_path() const {
  auto dir = data_dir();
  if (!dir.ok()) return dir;
  return *dir / kDatabaseFileName;
}

void Host::close() {
  if (!db) return;
  db->checkpoint_for_exit();
  db.reset();
}

}  // namespace vexa
