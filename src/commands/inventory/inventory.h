// The inventory group: stock levels and cost, stock booked by hand, and the
// records of goods received and of purchase orders.
#pragma once

#include "app/registry.h"

namespace vexa {

void register_stock(Registry& reg);
void register_manual_entries(Registry& reg);
void register_records(Registry& reg);

}  // namespace vexa
