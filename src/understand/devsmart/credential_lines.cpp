#include "understand/devsmart/credential_lines.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <vector>

#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

// Keys whose value is a credential, lower case, "-" read as "_".
constexpr std::array<std::string_view, 26> kCredentialKeys = {
    "token",
    "access_token",
    "refresh_token",
    "id_token",
    "auth_token",
    "bearer_token",
    "session_token",
    "aws_session_token",
    "_authtoken",  // .npmrc
    "_auth",       // .npmrc
    "_password",   // .npmrc
    "auth",        // a registry's config.json
    "password",
    "passwd",
    "pass",  // rclone
    "passphrase",
    "client_key_data",  // kubeconfig
    "client_secret",
    "secret",
    "secret_key",
    "secret_access_key",
    "aws_secret_access_key",
    "api_key",
    "apikey",
    "private_key",
    "api_token",
};

// Endings of longer keys whose value is a credential ("DB_PASSWORD", "github_token").
constexpr std::array<std::string_view, 6> kCredentialKeyEndings = {
    "_password",
    "_passwd",
    "_token",
    "_secret",
    "_api_key",
    "_secret_key",
};

// Values that stand for no credential.
constexpr std::array<std::string_view, 7> kEmptyValues = {"none", "null", "nil", "true", "false", "yes", "no"};

// The keywords of a netrc entry; each but "default" is followed by its value.
constexpr std::array<std::string_view, 6> kNetrcKeywords = {"machine", "login", "password", "account", "port", "default"};

template <size_t N>
bool listed(const std::array<std::string_view, N>& set, std::string_view value) {
  return std::ranges::find(set, value) != set.end();
}

std::string_view unquoted(std::string_view text) {
  text = trim_white_space(text);
  while (!text.empty() && (text.back() == ',' || text.back() == ';')) text = trim_white_space(text.substr(0, text.size() - 1));
  if (text.size() >= 2 && (text.front() == '"' || text.front() == '\'') && text.back() == text.front()) {
    text = text.substr(1, text.size() - 2);
  }
  return trim_white_space(text);
}

bool is_credential_value(std::string_view value) {
  value = unquoted(value);
  if (value.size() < 4 || listed(kEmptyValues, lower_case(value))) return false;
  return !value.starts_with('$') && !value.starts_with('<') && !value.starts_with("{{") && !value.starts_with("%(") &&
         !value.starts_with('*') && value != "{" && value != "[";
}

bool is_key_text(std::string_view key) {
  return !key.empty() && std::ranges::all_of(key, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

bool is_credential_key(std::string_view key) {
  std::string normal = lower_case(unquoted(key));
  if (!is_key_text(normal)) return false;
  std::ranges::replace(normal, '-', '_');
  return listed(kCredentialKeys, normal) ||
         std::ranges::any_of(kCredentialKeyEndings, [&](std::string_view end) { return normal.ends_with(end); });
}

// A label rather than a credential, as translations and forms write them: the value is the key
// itself ("password": "Password") or words naming it ("reset_password": "Reset password").
bool names_its_key(std::string_view key, std::string_view value) {
  std::string word = lower_case(key);
  if (const size_t last = word.find_last_of("_-."); last != std::string::npos) word.erase(0, last + 1);
  const std::string lower = lower_case(value);
  return lower == lower_case(key) || (lower.find(' ') != std::string::npos && lower.find(word) != std::string::npos);
}

// "key: value", "key = value", "\"key\": value", "- key: value", "//host/:_authToken=value".
bool is_credential_line(std::string_view line) {
  line = trim_white_space(line);
  if (line.starts_with("- ")) line = trim_white_space(line.substr(2));
  const size_t equals = line.find('=');
  size_t colon = line.find(':');
  // A key ends at the first ":" followed by a blank or a quote (a URL's ":" is not one).
  while (colon != std::string_view::npos && colon + 1 < line.size() && line[colon + 1] != ' ' &&
         line[colon + 1] != '\t' && line[colon + 1] != '"' && line[colon + 1] != '\'') {
    colon = line.find(':', colon + 1);
  }
  const size_t split = std::min(equals, colon);
  if (split == std::string_view::npos) return false;
  std::string_view key = line.substr(0, split);
  // .npmrc scopes a key to its registry: "//registry.example.com/:_authToken".
  if (key.starts_with("//")) key = key.substr(key.rfind(':') == std::string_view::npos ? 0 : key.rfind(':') + 1);
  return is_credential_key(key) && is_credential_value(line.substr(split + 1)) &&
         !names_its_key(unquoted(key), unquoted(line.substr(split + 1)));
}

std::vector<std::string_view> words_of(std::string_view text) {
  std::vector<std::string_view> words;
  size_t at = 0;
  while (at < text.size()) {
    const size_t start = text.find_first_not_of(" \t\r\n", at);
    if (start == std::string_view::npos) break;
    const size_t end = std::min(text.find_first_of(" \t\r\n", start), text.size());
    words.push_back(text.substr(start, end - start));
    at = end;
  }
  return words;
}

// A netrc entry as netrc is read: from a line that starts with "machine" (or "default"), pairs
// of keyword and value; a password given with its value is a credential.
bool holds_netrc_password(std::string_view text, size_t entry) {
  const std::vector<std::string_view> words = words_of(text.substr(entry));
  for (size_t i = 0; i < words.size() && listed(kNetrcKeywords, words[i]); i += words[i] == "default" ? 1 : 2) {
    if (words[i] == "password" && i + 1 < words.size() && is_credential_value(words[i + 1])) return true;
  }
  return false;
}

// "scheme://user:password@host".
bool holds_address_password(std::string_view line) {
  for (size_t at = line.find("://"); at != std::string_view::npos; at = line.find("://", at + 3)) {
    const std::string_view rest = line.substr(at + 3);
    const size_t end = rest.find_first_of("/@ \t\"'");
    if (end == std::string_view::npos || rest[end] != '@') continue;
    const size_t colon = rest.substr(0, end).find(':');
    if (colon != std::string_view::npos && colon > 0 && end - colon > 1 &&
        is_credential_value(rest.substr(colon + 1, end - colon - 1))) {
      return true;
    }
  }
  return false;
}

}  // namespace

bool holds_credential(std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    const size_t end = std::min(text.find('\n', start), text.size());
    const std::string_view line = text.substr(start, end - start);
    const std::string_view trimmed = trim_white_space(line);
    if ((trimmed.starts_with("machine ") || trimmed.starts_with("machine\t") || trimmed == "default" ||
         trimmed.starts_with("default ")) &&
        holds_netrc_password(text, start)) {
      return true;
    }
    if (is_credential_line(line) || holds_address_password(line)) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace quorvel
