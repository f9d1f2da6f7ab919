#include "commands/groups.h"
#include "commands/updater/updater.h"

namespace vexa {

void register_updater(Registry& reg) {
  // The vendor's newest version as UpdateInfo when it is newer than this build, else null; never an error.
  reg.task("check_for_update", {}, [](Host& host, const Args&) -> Result { return check_for_update(host.update); });

  // Downloads, verifies and starts the installer with "/S", then ends the process with exit code 0;
  // answers only when it fails.
  reg.task("download_and_install_update", {arg::str("url")}, [](Host& host, const Args& a) -> Result {
    return download_and_install_update(host.update, a.str(0));
  });
}

}  // namespace vexa
