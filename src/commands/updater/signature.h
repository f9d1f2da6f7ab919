// The authenticity check of a downloaded installer: an Ed25519 signature of
// its bytes by the vendor's key, verified with OpenSSL.
#pragma once

#include <string_view>

#include "bridge/result.h"

namespace vexa {

// True when `signature` (64 raw bytes, or their base64 with white space
// around it) signs `data` under `public_key` (base64 or hex of its 32 bytes).
// Otherwise the reason, in Chinese, for the user.
Outcome<bool> verify_signature(std::string_view data, std::string_view signature, std::string_view public_key);

}  // namespace vexa
