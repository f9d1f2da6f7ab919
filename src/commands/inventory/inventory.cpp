#include "commands/groups.h"

namespace vexa {

void register_inventory(Registry&) {}

}  // namespace vexa
