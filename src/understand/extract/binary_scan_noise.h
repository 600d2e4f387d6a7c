// Text runs the binary scan drops although they read like words: font, style and stream names
// that every old Office file carries.
#pragma once

#include <string_view>

namespace quorvel {

bool is_binary_scan_noise(std::string_view run);

}  // namespace quorvel
