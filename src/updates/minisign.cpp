/*
 * Decodes minisign keys and signature files and checks an open package against them.
 * verify_minisign first parses the signature file and compares key ids, then verifies the
 * signature over the package, then the global signature, and last the trusted comment. Each step
 * has its own error text, and the first failure ends the check. The parsers check the decoded
 * lengths before cutting out fields, so later steps can rely on fixed sizes.
 */
#include "updates/minisign.h"
#include "updates/text_lines.h"

#include <sodium.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace quorvel {
namespace {

constexpr std::string_view kUntrusted = "untrusted comment: ";
constexpr std::string_view kTrusted = "trusted comment: ";

bool sodium_ready() {
  static std::once_flag once;
  static bool ready = false;
  // sodium_init gives 0 the first time and 1 when the library was already started; only a negative
  // result is a failure. The outcome is remembered, so a failed start is not tried again.
  std::call_once(once, [] { ready = sodium_init() >= 0; });
  return ready;
}

std::optional<std::string> from_base64(std::string_view text) {
  // Four base64 characters carry at most three bytes, so a buffer as long as the text is large
  // enough.
  std::string bytes(text.size(), '\0');
  size_t length = 0;
  const char* end = nullptr;
  // Given an end pointer, libsodium stops at the first foreign character and may still report
  // success. Comparing `end` with the text's end therefore refuses trailing characters, a line
  // feed included.
  if (sodium_base642bin(reinterpret_cast<unsigned char*>(bytes.data()), bytes.size(), text.data(), text.size(),
                        nullptr, &length, &end, sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

struct Signature {
  bool prehashed = false;
  std::string key_id;     // 8 bytes
  std::string signature;  // 64 bytes
  std::string trusted_comment;
  std::string global_signature;  // 64 bytes
};

// Needs four lines: untrusted comment, signature, trusted comment, global signature. The second
// decodes to 74 bytes: 2 for the algorithm, 8 for the key id and 64 for the signature.
std::optional<Signature> read_signature(std::string_view base64_file) {
  const auto file = from_base64(base64_file);
  if (!file) return std::nullopt;
  const auto parts = lines(*file);
  if (parts.size() < 4 || !parts[0].starts_with(kUntrusted) || !parts[2].starts_with(kTrusted)) return std::nullopt;
  const auto line = from_base64(parts[1]);
  const auto global = from_base64(parts[3]);
  if (!line || line->size() != 74 || !global || global->size() != 64) return std::nullopt;
  Signature signature;
  const std::string_view algorithm = std::string_view(*line).substr(0, 2);
  if (algorithm != "ED" && algorithm != "Ed") return std::nullopt;
  signature.prehashed = algorithm == "ED";
  signature.key_id = line->substr(2, 8);
  signature.signature = line->substr(10, 64);
  // Copied because the lines are views into `file`, which ends with this function. The prefix is
  // left out, since the global signature doesn't cover it.
  signature.trusted_comment = std::string(parts[2].substr(kTrusted.size()));
  signature.global_signature = *global;
  return signature;
}

const unsigned char* bytes_of(const std::string& text) { return reinterpret_cast<const unsigned char*>(text.data()); }

// BLAKE2b-512 of the whole file.
std::optional<std::string> prehash(int fd) {
  crypto_generichash_state state;
  // No key, and the full 64 bytes of output, as minisign's prehashed signatures expect.
  crypto_generichash_init(&state, nullptr, 0, crypto_generichash_BYTES_MAX);
  std::vector<unsigned char> buffer(1 << 16);
  for (off_t at = 0;;) {
    // Reading at explicit offsets starts at the beginning wherever the descriptor stands, and
    // leaves its position alone.
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    crypto_generichash_update(&state, buffer.data(), static_cast<size_t>(got));
    at += got;
  }
  std::string hash(crypto_generichash_BYTES_MAX, '\0');
  crypto_generichash_final(&state, reinterpret_cast<unsigned char*>(hash.data()), hash.size());
  return hash;
}

bool verify(const std::string& signature, const unsigned char* message, size_t length, const MinisignKey& key) {
  return crypto_sign_verify_detached(bytes_of(signature), message, length, key.public_key.data()) == 0;
}

// The signature over the file: its hash for "ED", the mapped bytes themselves for "Ed".
Result<bool> file_signature_matches(int fd, const Signature& signature, const MinisignKey& key) {
  // An unreadable file is an error, while a signature that doesn't fit is `false`; the caller
  // reports the two differently.
  if (signature.prehashed) {
    const auto hash = prehash(fd);
    if (!hash) return fail("the downloaded package can't be read");
    return verify(signature.signature, bytes_of(*hash), hash->size(), key);
  }
  struct stat info {};
  if (::fstat(fd, &info) != 0) return fail("the downloaded package can't be read");
  // mmap refuses a length of zero, so an empty file is verified as an empty message.
  if (info.st_size == 0) return verify(signature.signature, nullptr, 0, key);
  // The detached check takes the message in one piece; mapping provides that without reading the
  // whole package into a buffer.
  void* mapped = ::mmap(nullptr, static_cast<size_t>(info.st_size), PROT_READ, MAP_PRIVATE, fd, 0);
  if (mapped == MAP_FAILED) return fail("the downloaded package can't be read");
  const bool matches =
      verify(signature.signature, static_cast<const unsigned char*>(mapped), static_cast<size_t>(info.st_size), key);
  ::munmap(mapped, static_cast<size_t>(info.st_size));
  return matches;
}

}  // namespace

Result<MinisignKey> read_minisign_key(std::string_view base64_key_file) {
  if (!sodium_ready()) return fail("the signature library couldn't start");
  const auto file = from_base64(base64_key_file);
  const auto parts = file ? lines(*file) : std::vector<std::string_view>{};
  if (parts.size() < 2 || !parts[0].starts_with(kUntrusted)) return fail("the update key of this build can't be read");
  const auto line = from_base64(parts[1]);
  // 42 bytes are "Ed", 8 of key id and 32 of public key, which gives the offsets 2 and 10 below.
  if (!line || line->size() != 42 || !line->starts_with("Ed")) return fail("the update key of this build can't be read");
  MinisignKey key;
  std::copy_n(line->begin() + 2, 8, key.key_id.begin());
  std::copy_n(line->begin() + 10, 32, key.public_key.begin());
  return key;
}

Status verify_minisign(int fd, std::string_view base64_signature_file, const MinisignKey& key,
                       std::string_view trusted_comment) {
  if (!sodium_ready()) return fail("the signature library couldn't start");
  const auto signature = read_signature(base64_signature_file);
  if (!signature) return fail("the package's signature can't be read");
  // Compared before the package is read, so that a signature by another key is not reported as a
  // damaged package.
  if (!std::equal(key.key_id.begin(), key.key_id.end(), bytes_of(signature->key_id))) {
    return fail("the package was signed with another key");
  }
  auto matches = file_signature_matches(fd, *signature, key);
  if (!matches) return matches.error();
  if (!*matches) return fail("the package doesn't match its signature");
  // The global signature covers the 64 signature bytes followed directly by the trusted comment,
  // which ties the comment to this package.
  const std::string signed_part = signature->signature + signature->trusted_comment;
  if (!verify(signature->global_signature, bytes_of(signed_part), signed_part.size(), key)) {
    return fail("the package's trusted comment doesn't match its signature");
  }
  // Compared after the global signature has vouched for the comment; a correctly signed package of
  // another release ends here.
  if (signature->trusted_comment != trusted_comment) return fail("the package is signed for another release");
  return {};
}

}  // namespace quorvel
