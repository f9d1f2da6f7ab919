/*
 * Registers the reconcile commands by passing one registry to both parts.
 */
#include "commands/reconcile/reconcile.h"

#include "commands/groups.h"

namespace vexa {

void register_reconcile(Registry& reg) {
  register_inbound_items(reg);
  register_batch_reconcile(reg);
}

}  // namespace vexa
