// Where updates come from and whom the updater trusts.
#pragma once

#include <string>

namespace vexa {

struct UpdateConfig {
  std::string base_url;    // the update service: an https origin without a trailing slash
  std::string ca_file;     // PEM certificates trusted for it; empty: the system's own
  std::string public_key;  // the vendor's Ed25519 installer-signing key: base64 or hex of its 32 bytes
};

// The build's settings. The release executable uses only these: nothing at
// run time changes the source, the trusted certificates or the key.
UpdateConfig release_update_config();

}  // namespace vexa
