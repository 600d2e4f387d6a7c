#include "understand/devsmart/secret_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "util/file_prefix.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kKeystoreExtensions = {"jks", "p12", "pfx", "kdbx", "keystore"};
constexpr std::array<std::string_view, 3> kPublicKeyStarts = {"ssh-rsa ", "ssh-ed25519 ", "ecdsa-sha2-"};
constexpr std::array<std::string_view, 3> kJsonSecretMarkers = {"\"private_key\"", "\"client_secret\"",
                                                                "aws_secret_access_key"};
constexpr std::array<std::string_view, 4> kCredentialNames = {"credentials", "known_hosts", "authorized_keys",
                                                              "credentials.json"};

template <size_t N>
bool is_one_of(std::string_view value, const std::array<std::string_view, N>& set) {
  return std::find(set.begin(), set.end(), value) != set.end();
}

template <size_t N>
bool contains_any(std::string_view text, const std::array<std::string_view, N>& needles) {
  return std::any_of(needles.begin(), needles.end(),
                     [&](std::string_view needle) { return text.find(needle) != std::string_view::npos; });
}

template <size_t N>
bool starts_with_any(std::string_view text, const std::array<std::string_view, N>& starts) {
  return std::any_of(starts.begin(), starts.end(), [&](std::string_view start) { return text.starts_with(start); });
}

std::optional<SecretKind> kind_by_content(std::string_view text, std::string_view extension) {
  if (text.find("PRIVATE KEY-----") != std::string_view::npos) return SecretKind::PrivateKey;
  if (text.starts_with("PuTTY-User-Key-File")) return SecretKind::PuttyPrivateKey;
  if (text.find("BEGIN CERTIFICATE") != std::string_view::npos) return SecretKind::Certificate;
  if (extension == "pub" || starts_with_any(trim_white_space(text), kPublicKeyStarts)) return SecretKind::SshPublicKey;
  if (extension == "json" && contains_any(text, kJsonSecretMarkers)) return SecretKind::CredentialsOrKeystore;
  return std::nullopt;
}

}  // namespace

std::optional<SecretKind> sniff_secret_kind(const std::filesystem::path& path, std::string_view lower_name,
                                            std::string_view extension, uint64_t size) {
  if (lower_name == ".env" || lower_name.starts_with(".env.")) return SecretKind::EnvironmentFile;
  if (extension == "env") return SecretKind::EnvironmentFile;
  if (is_one_of(extension, kKeystoreExtensions)) return SecretKind::CredentialsOrKeystore;
  if (size <= kSecretSniffMaxFileSize) {
    if (const auto bytes = read_file_prefix(path, kSecretSniffBytes)) {
      if (const auto kind = kind_by_content(utf8::lossy(*bytes), extension)) return kind;
    }
  }
  if (is_one_of(lower_name, kCredentialNames)) return SecretKind::CredentialsOrKeystore;
  return std::nullopt;
}

}  // namespace quorvel
