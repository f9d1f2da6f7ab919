// The database location and backup commands: get_db_path,
// get_backup_suggestion, backup_database.
#pragma once

#include "app/registry.h"

namespace vexa {

void register_backup_commands(Registry& reg);

}  // namespace vexa
