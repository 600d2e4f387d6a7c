/*
 * Builds the policy text sent with an embedded asset, and walks an Accept-Encoding list item by
 * item to tell whether brotli may be sent; both work from their arguments alone.
 */
#include "platform/bridge/asset_policy.h"

#include <fmt/format.h>

#include "platform/bridge/header_text.h"

namespace quorvel {
namespace {

// "q=0", "q=0.0", "q=0.000": the coding is refused.
bool refused(std::string_view parameters) {
  const size_t q = parameters.find("q=");
  if (q == std::string_view::npos) return false;
  const std::string_view value = trim_blanks(parameters.substr(q + 2));
  // Zeros and dots after a leading 0 mean refusal: "0.000" refuses, "0.5" does not because of its
  // 5, nor does an empty value.
  return value.find_first_not_of("0.") == std::string_view::npos && !value.empty() && value.front() == '0';
}

}  // namespace

std::string content_security_policy(const EmbeddedAsset& asset) {
  // The hash is inserted as it stands, so it must already carry the single quotes CSP needs.
  const std::string script_src =
      asset.inline_script_hash.empty() ? "'self'" : fmt::format("'self' {}", asset.inline_script_hash);
  return fmt::format(
      "default-src 'self'; script-src {}; style-src 'self' 'unsafe-inline'; img-src 'self' data:; "
      "connect-src 'self'; object-src 'none'; base-uri 'none'; form-action 'none'; frame-ancestors 'none'",
      script_src);
}

bool accepts_brotli(std::string_view accept_encoding) {
  while (!accept_encoding.empty()) {
    const size_t comma = accept_encoding.find(',');
    const std::string_view item = accept_encoding.substr(0, comma);
    accept_encoding = comma == std::string_view::npos ? std::string_view{} : accept_encoding.substr(comma + 1);
    const size_t semicolon = item.find(';');
    const std::string_view coding = trim_blanks(item.substr(0, semicolon));
    // The first item naming br decides: "gzip, br;q=0" skips gzip, then gives false.
    if (!iequals(coding, "br")) continue;
    return semicolon == std::string_view::npos || !refused(item.substr(semicolon + 1));
  }
  return false;
}

}  // namespace quorvel
