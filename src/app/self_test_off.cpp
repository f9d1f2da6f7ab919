// The release executable's stand-in: no self-test options exist.
#include "app/self_test.h"

namespace vexa {

bool take_self_test_option(const std::vector<std::string>&, std::size_t&, SelfTestOptions&) { return false; }

void attach_self_test(platform::WindowOptions&, const SelfTestOptions&, int&) {}

void take_self_test_update_source(UpdateConfig&) {}

}  // namespace vexa
