/*
 * Decides from a request's header values whether it may be served. Addressing is judged by exact
 * match of host and port, for Host and Origin alike; the key may come in its own header or in any
 * cookie of the right name. The cookie values are views, so the header text must outlive them.
 */
#include "platform/bridge/request_guard.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "platform/bridge/header_text.h"
#include "platform/bridge/secret_text.h"

namespace quorvel {
namespace {

bool is_our_authority(std::string_view authority, int port) {
  const std::string suffix = ":" + std::to_string(port);
  if (!authority.ends_with(suffix)) return false;
  authority.remove_suffix(suffix.size());
  // Compared whole once the port is cut off: "127.0.0.1.evil.example:43123" leaves
  // "127.0.0.1.evil.example", which matches neither name.
  return authority == "127.0.0.1" || authority == "localhost";
}

}  // namespace

std::optional<Refusal> check_addressing(const RequestFacts& request, int port) {
  if (request.repeats_host_or_origin) return Refusal{400, "This request named its host or origin more than once."};
  if (!is_our_authority(request.host, port)) {
    return Refusal{403, "This request was not addressed to Quorvel on this computer."};
  }
  if (request.origin) {
    std::string_view origin = *request.origin;
    if (!origin.starts_with("http://") || !is_our_authority(origin.substr(7), port)) {
      return Refusal{403, "Requests from other web pages are not accepted."};
    }
  }
  return std::nullopt;
}

Refusal missing_key_refusal() { return {401, "This request did not carry Quorvel's key."}; }

bool presents_invoke_key(const RequestFacts& request, std::string_view key) {
  if (request.key_header && secrets_equal(*request.key_header, key)) return true;
  bool presented = false;
  for (std::string_view cookie : cookie_values(request.cookie_headers, kInvokeKeyCookie)) {
    // No early exit: a wrong cookie before or after the right one changes nothing.
    presented |= secrets_equal(cookie, key);
  }
  return presented;
}

std::vector<std::string_view> cookie_values(const std::vector<std::string_view>& cookie_headers,
                                            std::string_view name) {
  std::vector<std::string_view> values;
  for (std::string_view header : cookie_headers) {
    while (!header.empty()) {
      // Without a ';' the pair runs to the end. "a=1; b=2" gives end 3 and the pair "a=1", leaving
      // " b=2", whose blank is trimmed next time round.
      const size_t end = std::min(header.find(';'), header.size());
      const std::string_view pair = trim_blanks(header.substr(0, end));
      header.remove_prefix(std::min(end + 1, header.size()));
      const size_t equals = pair.find('=');
      // Split at the first '=' only, so later ones stay in the value.
      if (equals != std::string_view::npos && pair.substr(0, equals) == name) values.push_back(pair.substr(equals + 1));
    }
  }
  return values;
}

bool is_json_content_type(std::string_view content_type) {
  return iequals(trim_blanks(content_type.substr(0, content_type.find(';'))), "application/json");
}

}  // namespace quorvel
