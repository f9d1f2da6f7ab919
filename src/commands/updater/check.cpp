/*
 * Asks the server for its published version and answers that update as JSON only when it is newer
 * than this program; a failed request or unreadable version answers null, just like being up to
 * date.
 */
#include "app/identity.h"
#include "commands/updater/semver.h"
#include "commands/updater/update_info.h"
#include "commands/updater/updater.h"
#include "platform/http.h"

namespace vexa {

namespace {

constexpr long kCheckTimeoutMs = 5000;

}  // namespace

Json check_for_update(const UpdateConfig& config) {
  const auto answer = platform::http_get({config.base_url + "/api/version", kCheckTimeoutMs, config.ca_file});
  if (answer.error) return nullptr;
  const auto info = parse_update_info(answer.body);
  if (!info) return nullptr;
  const auto published = parse_semver(info->version);
  const auto own = parse_semver(kAppVersion);
  if (!published || !own || compare_versions(*published, *own) <= 0) return nullptr;
  return to_json(*info);
}

}  // namespace vexa
