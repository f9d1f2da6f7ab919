// The update check and the installer hand-off, for a given update source.
// Neither touches the database; both block on the network, so the window runs
// them on its worker pool.
#pragma once

#include <string>

#include "bridge/result.h"
#include "commands/updater/update_config.h"

namespace vexa {

// GET base address + "/api/version" (5 s limit, status code ignored): the
// published UpdateInfo when its version is newer than this build's, else
// null. Never an error.
Json check_for_update(const UpdateConfig& config);

// Downloads the installer at `url`, writes it into the temporary folder,
// checks its signature (published at `url` + ".sig"), starts it detached with
// "/S" and ends this process at once with exit code 0. Returns only on
// failure, with the error text.
Result download_and_install_update(const UpdateConfig& config, const std::string& url);

}  // namespace vexa
