#include "platform/bridge/secret_text.h"

#include <sys/random.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstdio>

#include "platform/bridge/z85.h"

namespace quorvel {
namespace {

std::array<uint8_t, 16> random_bytes() {
  std::array<uint8_t, 16> bytes{};
  size_t filled = 0;
  while (filled < bytes.size()) {
    const ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      // Without entropy there is no safe key; running without one is not an option.
      std::fputs("quorvel: the system's entropy source is unavailable\n", stderr);
      std::abort();
    }
    filled += static_cast<size_t>(got);
  }
  return bytes;
}

}  // namespace

std::string generate_invoke_key() {
  // The HTTP library percent-decodes header values (cookies included), so a key with "%" could
  // arrive changed; keys are drawn again until they have none.
  for (;;) {
    std::string key = z85_encode(random_bytes());
    if (key.find('%') == std::string::npos) return key;
  }
}

std::string generate_launch_token() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (uint8_t byte : random_bytes()) {
    text += kHex[byte >> 4];
    text += kHex[byte & 0x0f];
  }
  return text;
}

bool secrets_equal(std::string_view presented, std::string_view expected) {
  if (presented.size() != expected.size()) return false;
  unsigned char difference = 0;
  for (size_t i = 0; i < expected.size(); ++i) {
    difference |= static_cast<unsigned char>(presented[i] ^ expected[i]);
  }
  return difference == 0;
}

}  // namespace quorvel
