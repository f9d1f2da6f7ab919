// Local wall-clock time, as the operating system reports it.
#pragma once

#include <ctime>

namespace vexa::platform {

std::tm local_now();

}  // namespace vexa::platform
