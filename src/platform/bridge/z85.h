// Z85 (ZeroMQ's Base85): binary written as printable text, 5 characters per 4 bytes. The invoke
// key of the bridge is 16 random bytes written this way.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace quorvel {

// The Z85 text of `bytes`, whose length must be a multiple of 4 (anything after the last whole
// group of 4 is ignored).
std::string z85_encode(std::span<const uint8_t> bytes);

}  // namespace quorvel
