/*
 * Registers the receiving commands by passing one registry to both halves.
 */
#include "commands/receiving/receiving.h"

#include "commands/groups.h"

namespace vexa {

void register_receiving(Registry& reg) {
  register_tracking_moves(reg);
  register_package_receipts(reg);
}

}  // namespace vexa
