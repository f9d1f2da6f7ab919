// The operating system's error text as the host reports it to the user: the
// system's own message followed by " (os error N)".
#pragma once

#include <string>
#include <system_error>

namespace vexa::platform {

inline std::string os_error_text(const std::error_code& ec) {
  return ec.message() + " (os error " + std::to_string(ec.value()) + ")";
}

// For an error number of the system (errno on POSIX).
inline std::string os_error_text(int code) { return os_error_text(std::error_code(code, std::system_category())); }

}  // namespace vexa::platform
