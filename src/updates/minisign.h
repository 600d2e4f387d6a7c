// Checking an update package against its minisign signature with libsodium, before anything
// else is done with it: the key id, the Ed25519 signature over the package (over its BLAKE2b-512
// hash for "ED" signatures, over the bytes themselves for legacy "Ed" ones), the global signature
// over that signature and the trusted comment, and the trusted comment itself, which names the
// release, so an old package cannot pass for a new one. Any thread.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

struct MinisignKey {
  std::array<std::uint8_t, 8> key_id;
  std::array<std::uint8_t, 32> public_key;
};

// The key from base64 of a minisign public-key file (an untrusted comment line and the key line).
Result<MinisignKey> read_minisign_key(std::string_view base64_key_file);

// Checks the open file `fd` (read from its start) against `base64_signature_file`, base64 of a
// minisign signature file, and requires the trusted comment to be exactly `trusted_comment`.
Status verify_minisign(int fd, std::string_view base64_signature_file, const MinisignKey& key,
                       std::string_view trusted_comment);

}  // namespace quorvel
