/*
 * Turns each 4 bytes, read as one big-endian number, into five base-85 digits.
 */
#include "platform/bridge/z85.h"

namespace quorvel {
namespace {

constexpr char kAlphabet[] =
    "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ.-:+=^!/*?&<>()[]{}@%$#";

}  // namespace

std::string z85_encode(std::span<const uint8_t> bytes) {
  std::string text;
  text.reserve(bytes.size() / 4 * 5);
  for (size_t at = 0; at + 4 <= bytes.size(); at += 4) {
    uint32_t value = (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
                     uint32_t{bytes[at + 3]};
    char group[5];
    // The remainders come lowest digit first, so the group is filled from its end: 0x864FD26F is
    // 2253378159, whose remainder 24 gives the last letter of "Hello".
    for (int i = 4; i >= 0; --i) {
      group[i] = kAlphabet[value % 85];
      value /= 85;
    }
    text.append(group, 5);
  }
  return text;
}

}  // namespace quorvel
