#include "commands/groups.h"

namespace vexa {

void register_products(Registry&) {}

}  // namespace vexa
