// The reconcile group: a batch's lines with ordered and counted quantities side
// by side (and the edits of those counts), and the full comparison of ordered
// against arrived by parcel and by count.
#pragma once

#include "app/registry.h"

namespace vexa {

void register_inbound_items(Registry& reg);
void register_batch_reconcile(Registry& reg);

}  // namespace vexa
