// Signing update packages as a release is signed, for the updater's tests: TestSigningKey makes
// a fresh Ed25519 key with libsodium and writes minisign signature files itself (prehashed "ED"
// or legacy "Ed"); MinisignTool drives Debian's minisign program with a password-less key pair
// made in a folder of the test. Both answer base64 texts, the form the build and the manifest use.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace quorvel::testing {

class TestSigningKey {
 public:
  TestSigningKey();
  // Base64 of the public-key file ("untrusted comment: …" and the key line).
  std::string public_key_file_base64() const;
  // Base64 of a signature file over `bytes` carrying `trusted_comment`.
  std::string sign(std::string_view bytes, std::string_view trusted_comment, bool prehashed = true) const;

 private:
  std::array<unsigned char, 8> key_id_{};
  std::array<unsigned char, 32> public_key_{};
  std::array<unsigned char, 64> secret_key_{};
};

class MinisignTool {
 public:
  // Makes the key pair in `folder` with `minisign -G -W`; ready() tells whether that worked.
  explicit MinisignTool(std::filesystem::path folder);
  bool ready() const { return ready_; }
  std::string public_key_file_base64() const;
  // Signs the file with `minisign -S` and answers base64 of the signature file; empty on failure.
  std::string sign(const std::filesystem::path& file, std::string_view trusted_comment) const;

 private:
  std::filesystem::path folder_;
  bool ready_ = false;
};

// Base64 (standard alphabet, padded) of the bytes.
std::string base64_of(std::string_view bytes);

}  // namespace quorvel::testing
