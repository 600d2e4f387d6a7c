// Facts fixed when the program is built: its version and the built-in usage-ping endpoint list.
#pragma once

#include <string_view>

namespace quorvel {

std::string_view quorvel_version();
// The endpoint list as configured at build time (comma-separated; empty by default).
std::string_view usage_ping_endpoints_text();

}  // namespace quorvel
