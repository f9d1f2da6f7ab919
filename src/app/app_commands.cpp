#include "app/app_commands.h"

#include "app/backup.h"
#include "app/identity.h"

namespace vexa {

void register_app_commands(Registry& reg) {
  // The application version; touches neither the database nor DbState.
  reg.host("get_app_version", {}, [](Host&, const Args&) -> Result { return Json(kAppVersion); });
  register_backup_commands(reg);
}

}  // namespace vexa
