// Recognises private keys, certificates, environment files and credential stores by their names
// and first bytes, so that inspection and folder analysis never read their contents into the
// index. Reads at most 600 bytes of small files, 64 KiB of small text files (configuration and
// notes, for credentials written in them); safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace quorvel {

enum class SecretKind : uint8_t {
  PrivateKey = 0,
  PuttyPrivateKey = 1,
  SshPublicKey = 2,
  Certificate = 3,
  EnvironmentFile = 4,
  CredentialsOrKeystore = 5,
};

// Files larger than this are not read (the name rules still apply).
inline constexpr uint64_t kSecretSniffMaxFileSize = 262'144;
// How much of a file is looked at.
inline constexpr size_t kSecretSniffBytes = 600;
// How much of a small text file is searched for credentials (credential_lines.h).
inline constexpr size_t kCredentialScanBytes = 65'536;

// The secret kind of a file from its lower-cased name, its extension, its size and its first
// 600 bytes, and for text formats the credentials in its first 64 KiB; none when nothing marks it
// or the file cannot be read. A file named like a credentials store is recognised by its name even when it is too large or unreadable, so that
// its contents are never taken into the index.
std::optional<SecretKind> sniff_secret_kind(const std::filesystem::path& path, std::string_view lower_name,
                                            std::string_view extension, uint64_t size);

}  // namespace quorvel
