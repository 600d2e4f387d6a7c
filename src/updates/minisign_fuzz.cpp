// Fuzz target: a minisign signature file (the bytes, sent base64 as the manifest carries them)
// checked against a small package and a fixed key, and the same bytes read as a public-key file.
// Nothing but the package's own signature may pass, and these bytes are none.
#include <sodium.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/unique_fd.h"
#include "updates/minisign.h"

namespace {

std::string base64(std::string_view bytes) {
  std::string text(sodium_base64_ENCODED_LEN(bytes.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(),
                    sodium_base64_VARIANT_ORIGINAL);
  text.resize(text.size() - 1);  // the terminating NUL
  return text;
}

// A public-key file: "Ed", key id 1..8, the key 32 × 0x42.
const quorvel::MinisignKey& fixed_key() {
  static const quorvel::MinisignKey key = [] {
    std::string line = "Ed";
    for (char id = 1; id <= 8; ++id) line += id;
    line += std::string(32, '\x42');
    auto read = quorvel::read_minisign_key(base64("untrusted comment: fuzz key\n" + base64(line) + "\n"));
    if (!read) __builtin_trap();
    return *read;
  }();
  return key;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (sodium_init() < 0) __builtin_trap();
  const std::string encoded = base64(std::string_view(reinterpret_cast<const char*>(data), size));
  (void)quorvel::read_minisign_key(encoded);
  const quorvel::UniqueFd package(memfd_create("minisign-fuzz", MFD_CLOEXEC));
  if (!package.ok() || !quorvel::write_all(package.get(), "the package") || lseek(package.get(), 0, SEEK_SET) != 0)
    __builtin_trap();
  if (quorvel::verify_minisign(package.get(), encoded, fixed_key(), "timestamp:1 file:package")) __builtin_trap();
  return 0;
}
