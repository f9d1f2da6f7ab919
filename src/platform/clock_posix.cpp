/*
 * Converts the current time through localtime_r, which uses no shared result buffer.
 */
#include "platform/clock.h"

namespace vexa::platform {

std::tm local_now() {
  const std::time_t t = std::time(nullptr);
  std::tm out{};
  localtime_r(&t, &out);
  return out;
}

}  // namespace vexa::platform
