// One registration function per command group; each adds its commands to the
// index. The groups are named as the system names them.
#pragma once

#include "app/registry.h"

namespace vexa {

void register_products(Registry& reg);
void register_suppliers(Registry& reg);
void register_batches(Registry& reg);
void register_receiving(Registry& reg);
void register_reconcile(Registry& reg);
void register_inventory(Registry& reg);
void register_sales(Registry& reg);
void register_updater(Registry& reg);

}  // namespace vexa
