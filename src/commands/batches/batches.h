// The purchasing group's parts, each registering its own commands; all are
// registered together from register_batches.
#pragma once

#include "app/registry.h"

namespace vexa {

// Batch lists: all active batches, the current draft, the batches in transit.
void register_batch_lists(Registry& reg);
// Creating, changing, moving between states and deleting one batch.
void register_batch_changes(Registry& reg);
// A supplier's latest batches, offered for re-ordering.
void register_recent_batches(Registry& reg);
// The ordered lines of a batch.
void register_expected_items(Registry& reg);
// Adding, removing and listing the tracking numbers of a batch.
void register_tracking_numbers(Registry& reg);

}  // namespace vexa
