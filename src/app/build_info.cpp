/*
 * Answers the architecture and version fixed at compile time and splits the configured endpoint
 * text into a list.
 */
#include "app/build_info.h"

#include <algorithm>

namespace quorvel {

const char* build_arch() {
#if defined(__x86_64__)
  return "x86_64";
#elif defined(__aarch64__)
  return "aarch64";
#else
  return "unknown";
#endif
}

std::string_view quorvel_version() { return QUORVEL_VERSION; }
std::string_view usage_ping_endpoints_text() { return QUORVEL_USAGE_PING_ENDPOINTS; }

std::vector<std::string> usage_ping_endpoints(std::string_view text) {
  std::vector<std::string> endpoints;
  std::string_view rest = text;
  while (!rest.empty()) {
    // With no comma left, find gives npos, and the minimum makes the last piece run to the end.
    const size_t comma = std::min(rest.find(','), rest.size());
    std::string_view piece = rest.substr(0, comma);
    // Skips the comma too; after the last piece comma + 1 passes the end, so it is clamped.
    rest.remove_prefix(std::min(comma + 1, rest.size()));
    const size_t first = piece.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) continue;
    piece = piece.substr(first, piece.find_last_not_of(" \t\r\n") - first + 1);
    endpoints.emplace_back(piece);
  }
  return endpoints;
}

}  // namespace quorvel
