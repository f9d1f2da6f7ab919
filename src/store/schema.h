// The database's shape: the two set-up scripts run at every start and the
// migrations that bring an older file up to date. There is no stored schema
// version; the sequence is idempotent.
#pragma once

#include "store/conn.h"

namespace vexa {

extern const char* const kConnectionSettings;
extern const char* const kTableDefinitions;
extern const char* const kMigrations[7];

// Runs the migrations one by one. Each may fail (a column that already exists
// is the usual case); failures are ignored and the next one runs.
void run_migrations(Conn& conn);

}  // namespace vexa
