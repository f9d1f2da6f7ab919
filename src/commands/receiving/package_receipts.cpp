#include "commands/receiving/receiving.h"

namespace vexa {

void register_package_receipts(Registry&) {}

}  // namespace vexa
