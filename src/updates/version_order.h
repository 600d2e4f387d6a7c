// The order of release versions ("1.4.0", "2.0.0-beta.2"), so that only a strictly newer
// release is offered or installed. Pure; any thread.
#pragma once

#include <string_view>

#include "platform/result.h"

namespace quorvel {

// True when `offered` is a later version than `current`: numeric major.minor.patch first, then a
// release above its own pre-releases, pre-release parts compared one by one (numbers below
// words). Fails for a text that is not such a version.
Result<bool> is_newer_version(std::string_view offered, std::string_view current);

}  // namespace quorvel
