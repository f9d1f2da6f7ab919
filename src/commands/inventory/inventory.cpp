/*
 * Fills the given registry with the inventory group's commands, part by part.
 */
#include "commands/inventory/inventory.h"

#include "commands/groups.h"

namespace vexa {

void register_inventory(Registry& reg) {
  register_stock(reg);
  register_manual_entries(reg);
  register_records(reg);
}

}  // namespace vexa
