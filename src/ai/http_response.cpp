/*
 * Cuts the body out of one complete HTTP answer held in memory. http_response_body turns the bytes
 * into valid UTF-8, splits at the first blank line, checks the status line and hands a chunked
 * body to decode_chunked_body. That loop drops each chunk from the front of a view until the zero
 * chunk or the end of the text.
 */
#include "ai/http_response.h"

#include <charconv>
#include <cstdint>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Hexadecimal digits with an optional leading '+'; none for anything else or above 64 bits.
std::optional<uint64_t> chunk_size(std::string_view text) {
  if (text.starts_with('+')) text.remove_prefix(1);
  uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value, 16);
  // The stop check refuses trailing text, so "1a" gives 26 while "1a;x" gives none.
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

bool is_char_boundary(std::string_view text, size_t at) {
  return at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80;
}

}  // namespace

std::optional<std::string> decode_chunked_body(std::string_view rest) {
  std::string decoded;
  for (;;) {
    const size_t line_end = rest.find("\r\n");
    if (line_end == std::string_view::npos) return decoded;
    const auto size = chunk_size(trim_white_space(rest.substr(0, line_end)));
    if (!size) return std::nullopt;
    if (*size == 0) return decoded;
    const size_t data = line_end + 2;
    // Subtracting from the remaining length, not adding to data, keeps a huge size from
    // overflowing.
    if (rest.size() - data < *size || !is_char_boundary(rest, data + *size)) return std::nullopt;
    decoded.append(rest.substr(data, *size));
    const size_t next = data + *size + 2;
    // For "3\r\nabc", next is 8 in a text of 6, so rest empties and the next pass returns "abc".
    rest = next > rest.size() || !is_char_boundary(rest, next) ? std::string_view() : rest.substr(next);
  }
}

std::optional<std::string> http_response_body(std::string_view received) {
  const std::string text = utf8::lossy(received);
  const size_t separator = text.find("\r\n\r\n");
  if (separator == std::string::npos) return std::nullopt;
  const std::string_view head = std::string_view(text).substr(0, separator);
  const std::string_view body = std::string_view(text).substr(separator + 4);
  // "HTTP/1.1 200" has 12 characters; a shorter head could make substr(8, 4) throw.
  if (utf8::char_count(head) < 12) return std::nullopt;
  if (!(head.starts_with("HTTP/1.1") || head.starts_with("HTTP/1.0")) || head.substr(8, 4) != " 200") {
    return std::nullopt;
  }
  if (lower_case(head).find("transfer-encoding: chunked") != std::string::npos) return decode_chunked_body(body);
  return std::string(body);
}

}  // namespace quorvel
