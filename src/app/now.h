// The current time for code that only needs a time stamp; rules that compare with "now" take a
// Clock (platform/clock.h) instead so that tests can move it.
#pragma once

#include <cstdint>

namespace quorvel {

// Current UTC time as whole seconds since 1970-01-01 00:00:00 UTC.
int64_t now_unix_seconds();

}  // namespace quorvel
