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
constexpr std::array<std::string_view, 28> kCredentialKeys = {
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
    "privatekey",    // WireGuard
    "presharedkey",  // WireGuard
};

// Access tokens as services issue them, by how they start.
constexpr std::array<std::string_view, 17> kTokenStarts = {
    "ghp_",      // GitHub
    "github_pat_",
    "gho_",
    "ghs_",
    "hf_",       // Hugging Face
    "glpat-",    // GitLab
    "xoxb-",     // Slack
    "xoxp-",
    "xapp-",
    "sk-",       // OpenAI and others
    "sk_live_",  // Stripe
    "rk_live_",
    "npm_",      // npm
    "pypi-",     // PyPI
    "shpat_",    // Shopify
    "AIza",      // Google API keys
    "dop_v1_",   // DigitalOcean
};
// A token is this much longer than its start, of letters, digits, "_" and "-".
constexpr size_t kTokenMinTail = 16;

// Where one-time password seeds are written.
constexpr std::array<std::string_view, 2> kOtpAddresses = {"otpauth://", "otpauth-migration://"};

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
  // A short word of small letters is a setting's choice ("auth": "basic"), not a credential.
  if (value.size() <= 10 && std::ranges::all_of(value, [](char c) { return c >= 'a' && c <= 'z'; })) return false;
  return !value.starts_with('$') && !value.starts_with('<') && !value.starts_with("{{") && !value.starts_with("%(") &&
         !value.starts_with('*') && value != "{" && value != "[";
}

bool is_key_text(std::string_view key) {
  return !key.empty() && std::ranges::all_of(key, [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  });
}

// A key as configuration writes it, or as a note does in words ("API key", "Access token"): words
// must name a credential key exactly, so that "The token" stays prose.
bool is_credential_key(std::string_view key) {
  std::string normal = lower_case(unquoted(key));
  const bool words = normal.find(' ') != std::string::npos;
  std::ranges::replace(normal, ' ', '_');
  std::ranges::replace(normal, '-', '_');
  if (!is_key_text(normal)) return false;
  return listed(kCredentialKeys, normal) ||
         (!words && std::ranges::any_of(kCredentialKeyEndings, [&](std::string_view end) { return normal.ends_with(end); }));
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

// "\"key\":\"value\"" pairs anywhere, as JSON written on one line holds them (an authenticator's
// or a password manager's export).
bool holds_json_credential(std::string_view text) {
  for (size_t colon = text.find("\":"); colon != std::string_view::npos; colon = text.find("\":", colon + 2)) {
    const size_t open = text.rfind('"', colon == 0 ? 0 : colon - 1);
    if (open == std::string_view::npos || open == colon) continue;
    const std::string_view key = text.substr(open + 1, colon - open - 1);
    const std::string_view rest = trim_white_space(text.substr(colon + 2));
    if (!rest.starts_with('"')) continue;
    const size_t close = rest.find('"', 1);
    if (close == std::string_view::npos) continue;
    const std::string_view value = rest.substr(1, close - 1);
    if (is_credential_key(key) && is_credential_value(value) && !names_its_key(key, value)) return true;
  }
  return false;
}

bool is_token_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; }

// A word of the line that is a whole token: a known start and a long enough tail.
bool holds_token_word(std::string_view line) {
  size_t at = 0;
  while (at < line.size()) {
    while (at < line.size() && !is_token_character(line[at])) ++at;
    size_t end = at;
    while (end < line.size() && is_token_character(line[end])) ++end;
    const std::string_view word = line.substr(at, end - at);
    if (std::ranges::any_of(kTokenStarts, [&](std::string_view start) {
          return word.starts_with(start) && word.size() >= start.size() + kTokenMinTail;
        })) {
      return true;
    }
    at = end;
  }
  return false;
}

// Splits the line at each `separator` that no backslash escapes.
std::vector<std::string_view> fields_of(std::string_view line, char separator) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  for (size_t i = 0; i <= line.size(); ++i) {
    if (i < line.size() && line[i] == '\\') {
      ++i;
    } else if (i == line.size() || line[i] == separator) {
      fields.push_back(line.substr(start, i - start));
      start = i + 1;
    }
  }
  return fields;
}

bool is_number_or_any(std::string_view field) {
  return field == "*" || (!field.empty() && std::ranges::all_of(field, [](char c) { return c >= '0' && c <= '9'; }));
}

// A .pgpass line: "host:port:database:user:password", the port a number or "*".
bool is_pgpass_line(std::string_view line) {
  line = trim_white_space(line);
  if (line.find_first_of(" \t") != std::string_view::npos) return false;
  const std::vector<std::string_view> fields = fields_of(line, ':');
  return fields.size() == 5 && std::ranges::none_of(fields, &std::string_view::empty) && is_number_or_any(fields[1]) &&
         is_credential_value(fields[4]);
}

// A cookie as curl, wget and browsers' exports keep it: domain, TRUE/FALSE, path, TRUE/FALSE,
// expiry, name and value, apart by tabs. A cookie carries a login session.
bool is_cookie_line(std::string_view line) {
  const std::vector<std::string_view> fields = fields_of(line, '\t');
  auto flag = [](std::string_view field) { return field == "TRUE" || field == "FALSE"; };
  return fields.size() == 7 && flag(fields[1]) && flag(fields[3]) && is_number_or_any(fields[4]) &&
         is_credential_value(fields[6]);
}

bool is_bearer_character(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) || std::string_view("-_.~+/=").find(c) != std::string_view::npos;
}

// "Bearer <token>" as an Authorization header carries it, or a JSON web token
// ("eyJ<header>.eyJ<claims>.<signature>") anywhere in the line.
bool holds_bearer_token(std::string_view line) {
  const std::string lower = lower_case(line);
  for (size_t at = lower.find("bearer "); at != std::string::npos; at = lower.find("bearer ", at + 1)) {
    size_t end = at + 7;
    while (end < line.size() && is_bearer_character(line[end])) ++end;
    if (end - (at + 7) >= 20) return true;
  }
  for (size_t at = line.find("eyJ"); at != std::string_view::npos; at = line.find("eyJ", at + 3)) {
    size_t end = at;
    while (end < line.size() && is_token_character(line[end])) ++end;
    if (end - at >= 10 && line.substr(end).starts_with(".eyJ")) return true;
  }
  return false;
}

}  // namespace

bool starts_with_token(std::string_view text) {
  return std::ranges::any_of(kTokenStarts, [&](std::string_view start) { return text.starts_with(start); });
}

bool holds_credential(std::string_view text) {
  // A one-time password's seed, as authenticators export and sites show it.
  const bool otp = std::ranges::any_of(kOtpAddresses, [&](std::string_view a) { return text.find(a) != std::string_view::npos; });
  if (otp || holds_json_credential(text)) return true;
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
    if (is_credential_line(line) || holds_address_password(line) || holds_token_word(line) || is_pgpass_line(line) ||
        is_cookie_line(line) || holds_bearer_token(line)) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

}  // namespace quorvel
