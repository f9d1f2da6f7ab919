// The sales group, in files of one job each.
#pragma once

#include "commands/groups.h"

namespace vexa {

void register_sales_list(Registry& reg);

}  // namespace vexa
