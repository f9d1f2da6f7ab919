/*
 * Fills the registry group by group; Registry::add throws on a repeated name, so names must be
 * unique across groups.
 */
#include "app/app_commands.h"
#include "app/registry.h"
#include "commands/groups.h"

namespace vexa {

void register_all_commands(Registry& reg) {
  register_app_commands(reg);
  register_products(reg);
  register_suppliers(reg);
  register_batches(reg);
  register_receiving(reg);
  register_reconcile(reg);
  register_inventory(reg);
  register_sales(reg);
  register_updater(reg);
}

}  // namespace vexa
