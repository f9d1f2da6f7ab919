#include "commands/receiving/receiving.h"

namespace vexa {

void register_tracking_moves(Registry&) {}

}  // namespace vexa
