// Commands of the host itself: identity, database location and backup.
#pragma once

#include "app/registry.h"

namespace vexa {

void register_app_commands(Registry& reg);

}  // namespace vexa
