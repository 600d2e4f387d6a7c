#include "app/build_info.h"

namespace quorvel {

std::string_view quorvel_version() { return QUORVEL_VERSION; }
std::string_view usage_ping_endpoints_text() { return QUORVEL_USAGE_PING_ENDPOINTS; }

}  // namespace quorvel
