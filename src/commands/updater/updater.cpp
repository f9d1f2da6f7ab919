#include "commands/groups.h"
#include "commands/updater/update_config.h"
#include "commands/updater/updater.h"

namespace vexa {

void register_updater(Registry& reg) {
  // The vendor's newest version as UpdateInfo when it is newer than this build, else null; never an error.
  reg.task("check_for_update", {}, [](Host&, const Args&) -> Result { return check_for_update(release_update_config()); });

  // Downloads, verifies and starts the installer with "/S", then ends the process with exit code 0;
  // answers only when it fails.
  reg.task("download_and_install_update", {arg::str("url")}, [](Host&, const Args& a) -> Result {
    return download_and_install_update(release_update_config(), a.str(0));
  });
}

}  // namespace vexa
