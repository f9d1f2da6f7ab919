#include "commands/groups.h"

namespace vexa {

void register_sales(Registry&) {}

}  // namespace vexa
