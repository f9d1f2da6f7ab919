// Indexes created at every start, after the migrations. The table definitions
// declare none beyond the keys; these only speed up lookups by a parent row
// (a sale's lines, a parcel's contents, an order's lines, parcels and counts) and
// never change what any statement answers.
#pragma once

#include "store/conn.h"

namespace vexa {

extern const char* const kStartupIndexes[5];

// Creates each missing index. Like the migrations, a failure is ignored: the
// statements answer the same without an index, only slower.
void create_startup_indexes(Conn& conn);

}  // namespace vexa
