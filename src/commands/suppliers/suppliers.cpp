#include "commands/groups.h"

namespace vexa {

void register_suppliers(Registry&) {}

}  // namespace vexa
