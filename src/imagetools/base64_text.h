// Base64 text of bytes (standard alphabet, "=" padding), for data URLs. Pure.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

std::string encode_base64(std::string_view bytes);

}  // namespace quorvel
