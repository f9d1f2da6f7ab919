#include "commands/groups.h"

namespace vexa {

void register_reconcile(Registry&) {}

}  // namespace vexa
