// Fuzz target: a minisign signature file (the bytes, sent base64 as the manifest carries them)
// checked against a small package and a fixed key, and the same bytes read as a public-key file.
// Nothing but the package's own signature may pass, and these bytes are none.
#include <sodium.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "support/memory_file.h"
#include "support/minisign_signer.h"
#include "updates/minisign.h"

namespace {

using quorvel::testing::base64_of;

// A public-key file: "Ed", key id 1..8, the key 32 × 0x42.
const quorvel::MinisignKey& fixed_key() {
  static const quorvel::MinisignKey key = [] {
    std::string line = "Ed";
    for (char id = 1; id <= 8; ++id) line += id;
    line += std::string(32, '\x42');
    auto read = quorvel::read_minisign_key(base64_of("untrusted comment: fuzz key\n" + base64_of(line) + "\n"));
    if (!read) __builtin_trap();
    return *read;
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (sodium_init() < 0) __builtin_trap();
  const std::string encoded = base64_of(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)quorvel::read_minisign_key(encoded);
  const auto package = quorvel::testing::memory_file("the package");
  if (quorvel::verify_minisign(package.get(), encoded, fixed_key(), "timestamp:1 file:package")) __builtin_trap();
  return 0;
}
