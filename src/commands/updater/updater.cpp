#include "commands/groups.h"

namespace vexa {

void register_updater(Registry&) {}

}  // namespace vexa
