#include "commands/groups.h"

namespace vexa {

void register_batches(Registry&) {}

}  // namespace vexa
