// Facts fixed when the program is built: its version and the built-in usage-ping endpoint list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

std::string_view quorvel_version();
// The processor architecture the program is built for: "x86_64", "aarch64" or "unknown".
const char* build_arch();
// The endpoint list as configured at build time (comma-separated; empty by default).
std::string_view usage_ping_endpoints_text();
// The endpoint list: the text split on ",", each piece trimmed, empty pieces dropped.
std::vector<std::string> usage_ping_endpoints(std::string_view text = usage_ping_endpoints_text());

}  // namespace quorvel
