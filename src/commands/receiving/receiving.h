// The receiving group has two halves: moving tracking numbers (arrival,
// assignment, stand-alone batches) and recording what arrived (parcel
// contents, counted quantities).
#pragma once

#include "app/registry.h"

namespace vexa {

void register_tracking_moves(Registry& reg);
void register_package_receipts(Registry& reg);

}  // namespace vexa
