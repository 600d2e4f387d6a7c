#include "understand/devsmart/secret_kind.h"

#include <algorithm>
#include <array>
#include <string>

#include "understand/devsmart/credential_lines.h"
#include "util/file_prefix.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kKeystoreExtensions = {"jks", "p12", "pfx", "kdbx", "keystore"};
constexpr std::array<std::string_view, 3> kPublicKeyStarts = {"ssh-rsa ", "ssh-ed25519 ", "ecdsa-sha2-"};
constexpr std::array<std::string_view, 3> kJsonSecretMarkers = {"\"private_key\"", "\"client_secret\"",
                                                                "aws_secret_access_key"};
constexpr std::array<std::string_view, 9> kCredentialNames = {"credentials", "known_hosts", "authorized_keys",
                                                              "credentials.json", ".netrc", ".pgpass",
                                                              ".git-credentials", "token", "wallet.dat"};
// Private keys that are not PEM blocks: age, OpenPGP (armored, and GnuPG's own key files in
// their extended form and as canonical S-expressions), WireGuard.
constexpr std::array<std::string_view, 8> kPrivateKeyMarkers = {
    "AGE-SECRET-KEY-1",       "BEGIN PGP PRIVATE KEY BLOCK", "PrivateKey = ",
    "(protected-private-key", "(private-key",                "(shadowed-private-key",
    "(11:private-key",        "(21:protected-private-key"};
// Words of the first line of a password manager's or browser's exported logins.
constexpr std::array<std::string_view, 4> kLoginColumns = {"username", "login_username", "url", "login_uri"};
// Names of saved recovery and backup codes (lower case).
constexpr std::array<std::string_view, 8> kRecoveryNames = {"recovery-codes", "recovery codes", "recovery_codes",
                                                            "backup-codes",   "backup codes",   "backup_codes",
                                                            "2fa",            "emergency kit"};
// Words of saved codes, phrases and kits that open an account or a wallet (lower case).
constexpr std::array<std::string_view, 8> kRecoveryWords = {"recovery code",    "backup codes",     "recovery key",
                                                            "verification codes", "two-factor",     "seed phrase",
                                                            "recovery phrase",  "emergency kit"};
// Wallets and keystores kept as JSON: an encrypted key (Ethereum, and most wallets) or Electrum's.
constexpr std::array<std::string_view, 2> kWalletMarkers = {"\"ciphertext\"", "\"seed_version\""};
// The first byte of an OpenPGP secret key packet, old and new format, in a binary key export.
constexpr std::array<unsigned char, 5> kSecretKeyPacketTags = {0x94, 0x95, 0x96, 0x97, 0xC5};
constexpr std::array<std::string_view, 4> kKeyExportExtensions = {"gpg", "pgp", "key", "sec"};

// Plain-text formats that configuration and notes are kept in, where credentials are written as
// "key: value" lines, netrc entries or addresses; no extension counts (kubeconfig's "config").
constexpr std::array<std::string_view, 33> kCredentialTextExtensions = {
    "",    "txt",  "text",     "yaml", "yml",  "json",     "conf", "cfg",  "ini",  "toml", "properties",
    "config", "cnf", "kubeconfig", "rc", "creds", "pem",   "crt",  "cer",  "ovpn", "key",  "md",
    "markdown", "mdown", "org", "rst", "adoc", "asciidoc", "log", "csv", "tsv", "nfo", "list"};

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

// A first line naming both a password column and a login or address column.
bool is_password_export(std::string_view text) {
  const std::string first = lower_case(text.substr(0, text.find('\n')));
  return first.find(',') != std::string::npos && first.find("password") != std::string::npos &&
         contains_any(first, kLoginColumns);
}

// `gpg --export-secret-keys` without --armor: a file of packets that starts with a secret key.
bool is_binary_key_export(std::string_view bytes, std::string_view extension) {
  return !bytes.empty() && is_one_of(extension, kKeyExportExtensions) &&
         std::ranges::find(kSecretKeyPacketTags, static_cast<unsigned char>(bytes.front())) != kSecretKeyPacketTags.end();
}

bool holds_private_key(std::string_view text) {
  return text.find("PRIVATE KEY-----") != std::string_view::npos || contains_any(text, kPrivateKeyMarkers);
}

std::optional<SecretKind> kind_by_content(std::string_view text, std::string_view extension) {
  if (holds_private_key(text)) return SecretKind::PrivateKey;
  if (text.starts_with('{') && contains_any(text, kWalletMarkers)) return SecretKind::CredentialsOrKeystore;
  if (starts_with_token(trim_white_space(text)) || is_password_export(text) ||
      contains_any(lower_case(text), kRecoveryWords)) {
    return SecretKind::CredentialsOrKeystore;
  }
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
    const bool text_format = is_one_of(extension, kCredentialTextExtensions);
    if (const auto bytes = read_file_prefix(path, text_format ? kCredentialScanBytes : kSecretSniffBytes)) {
      const std::string_view first = std::string_view(*bytes).substr(0, kSecretSniffBytes);
      if (is_binary_key_export(first, extension)) return SecretKind::PrivateKey;
      // A secret sits anywhere in a configuration or a bundle: a kubeconfig's token, a VPN
      // profile's or a PEM bundle's key follow long certificate data. A file with a zero byte
      // early on is no text.
      const bool text = text_format && first.find('\0') == std::string_view::npos;
      const std::string whole = text ? utf8::lossy(*bytes) : std::string();
      if (text && holds_private_key(whole)) return SecretKind::PrivateKey;
      if (const auto kind = kind_by_content(utf8::lossy(first), extension)) return kind;
      if (text && holds_credential(whole)) return SecretKind::CredentialsOrKeystore;
    }
  }
  if (is_one_of(lower_name, kCredentialNames) || contains_any(lower_name, kRecoveryNames)) {
    return SecretKind::CredentialsOrKeystore;
  }
  return std::nullopt;
}

}  // namespace quorvel
