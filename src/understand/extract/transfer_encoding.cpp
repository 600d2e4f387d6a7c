/*
 * Decodes base64 and quoted-printable text into raw bytes, leaving their character set to the
 * caller. Base64 can fail as a whole, while quoted-printable always gives a result.
 */
#include "understand/extract/transfer_encoding.h"

#include <cstdint>

namespace quorvel {
namespace {

int base64_value(char c) {
  if (c >= 'A' && c <= 'Z') return c - 'A';
  if (c >= 'a' && c <= 'z') return c - 'a' + 26;
  if (c >= '0' && c <= '9') return c - '0' + 52;
  if (c == '+') return 62;
  if (c == '/') return 63;
  return -1;
}

bool is_ascii_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

int hex_value(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::optional<std::string> decode_base64(std::string_view text) {
  std::string symbols;
  symbols.reserve(text.size());
  for (const char c : text) {
    if (!is_ascii_space(c)) symbols.push_back(c);
  }
  while (!symbols.empty() && symbols.back() == '=') symbols.pop_back();
  // One symbol past a group holds 6 bits, too few for a byte; two or three give one or two bytes.
  if (symbols.size() % 4 == 1) return std::nullopt;
  std::string out;
  out.reserve(symbols.size() / 4 * 3 + 2);
  uint32_t bits = 0;
  int count = 0;
  for (const char c : symbols) {
    const int value = base64_value(c);
    if (value < 0) return std::nullopt;
    // `count` is the number of bits not yet written; older ones simply shift out of the top. "TWE"
    // holds 18 bits, giving "Ma" and two bits left over, which are dropped.
    bits = (bits << 6) | static_cast<uint32_t>(value);
    count += 6;
    if (count >= 8) {
      count -= 8;
      out.push_back(static_cast<char>((bits >> count) & 0xFF));
    }
  }
  return out;
}

std::string decode_quoted_printable(std::string_view text, QpUse use) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '_' && use == QpUse::HeaderWord) {
      out.push_back(' ');
    } else if (c != '=') {
      out.push_back(c);
    } else if (text.substr(i + 1).starts_with('\n')) {
      // Skips the line break only; the loop's own step passes the "=".
      i += 1;
    } else if (text.substr(i + 1).starts_with("\r\n")) {
      i += 2;
    } else if (i + 2 < text.size() && hex_value(text[i + 1]) >= 0 && hex_value(text[i + 2]) >= 0) {
      out.push_back(static_cast<char>(hex_value(text[i + 1]) * 16 + hex_value(text[i + 2])));
      i += 2;
    } else {
      out.push_back('=');
    }
  }
  return out;
}

}  // namespace quorvel
