/*
 * Walks UTF-8 text one sequence at a time and classifies the code points found, asking ICU only
 * about characters beyond ASCII. sequence_at alone judges the bytes: check_utf8 uses it to find
 * the first bad position, and next_code_point uses it to decode or to substitute U+FFFD.
 * lossy_utf8 and trim_white_space step with next_code_point, so they agree on where each character
 * ends. Nothing is kept between calls; the only thing that moves is the caller's position.
 */
#include "understand/extract/unicode_text.h"

#include <unicode/uchar.h>

namespace quorvel {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

bool is_continuation(unsigned char b) { return (b & 0xC0) == 0x80; }

char lower_byte(char ch) { return (ch >= 'A' && ch <= 'Z') ? static_cast<char>(ch - 'A' + 'a') : ch; }

// One UTF-8 sequence at `pos`: its length when valid; otherwise the length of its maximal
// invalid part, and whether the text ended while the sequence was still a valid beginning.
struct Sequence {
  size_t length;
  bool valid;
  bool cut_at_end;
};

// `pos` must be below s.size(), since the first byte is read without a check.
Sequence sequence_at(std::string_view s, size_t pos) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (b0 < 0x80) return {1, true, false};
  size_t width = 0;
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  // C0 and C1 could only start overlong forms of ASCII, so two-byte leads begin at C2; stray
  // continuation bytes and F5 upwards reach the last branch as one bad byte.
  if (b0 >= 0xC2 && b0 <= 0xDF) {
    width = 2;
  } else if (b0 >= 0xE0 && b0 <= 0xEF) {
    width = 3;
    // E0 followed by 80 to 9F would be an overlong form of a two-byte character.
    if (b0 == 0xE0) low = 0xA0;
    // ED followed by A0 or more would encode a surrogate, D800 to DFFF.
    if (b0 == 0xED) high = 0x9F;
  } else if (b0 >= 0xF0 && b0 <= 0xF4) {
    width = 4;
    if (b0 == 0xF0) low = 0x90;
    // F4 followed by 90 or more would pass U+10FFFF.
    if (b0 == 0xF4) high = 0x8F;
  } else {
    return {1, false, false};
  }
  for (size_t i = 1; i < width; ++i) {
    if (pos + i >= s.size()) return {i, false, true};
    const auto b = static_cast<unsigned char>(s[pos + i]);
    const bool ok = i == 1 ? (b >= low && b <= high) : is_continuation(b);
    // The offending byte is not counted, so it is read again as a possible start: E2 41 gives one
    // bad byte and then "A".
    if (!ok) return {i, false, false};
  }
  return {width, true, false};
}

char32_t decode_valid(std::string_view s, size_t pos, size_t length) {
  const auto b0 = static_cast<unsigned char>(s[pos]);
  if (length == 1) return b0;
  // The mask keeps the lead byte's payload bits: E2 82 AC has length 3, so E2 & 0F = 2, then 82
  // hex, then 20AC.
  char32_t c = b0 & (0xFF >> (length + 1));
  for (size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(s[pos + i]) & 0x3F);
  return c;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  if ((c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) c = kReplacement;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

char32_t next_code_point(std::string_view text, size_t& pos) {
  const Sequence seq = sequence_at(text, pos);
  const char32_t c = seq.valid ? decode_valid(text, pos, seq.length) : kReplacement;
  pos += seq.length;
  return c;
}

Utf8Check check_utf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    const Sequence seq = sequence_at(bytes, pos);
    if (!seq.valid) {
      // `pos` still points at the start of the bad sequence, so it is also the length of the valid
      // text before it.
      return {seq.cut_at_end ? Utf8Check::Kind::CutAtEnd : Utf8Check::Kind::Invalid, pos};
    }
    pos += seq.length;
  }
  return {Utf8Check::Kind::Valid, pos};
}

std::string lossy_utf8(std::string_view bytes) {
  if (check_utf8(bytes).kind == Utf8Check::Kind::Valid) return std::string(bytes);
  std::string out;
  // A lone bad byte grows to the three bytes of U+FFFD, so the spare 16 bytes cover eight of them
  // before the string must grow.
  out.reserve(bytes.size() + 16);
  for (size_t pos = 0; pos < bytes.size();) append_utf8(out, next_code_point(bytes, pos));
  return out;
}

bool is_white_space(char32_t c) {
  if (c < 0x80) return c == ' ' || (c >= 0x09 && c <= 0x0D);
  return u_isUWhiteSpace(static_cast<UChar32>(c));
}

bool is_alphabetic(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  return u_isUAlphabetic(static_cast<UChar32>(c));
}

bool is_alphanumeric(char32_t c) {
  if (c < 0x80) return is_alphabetic(c) || (c >= '0' && c <= '9');
  if (is_alphabetic(c)) return true;
  const auto type = u_charType(static_cast<UChar32>(c));
  return type == U_DECIMAL_DIGIT_NUMBER || type == U_LETTER_NUMBER || type == U_OTHER_NUMBER;
}

std::string_view trim_white_space(std::string_view text) {
  size_t start = std::string_view::npos;
  size_t end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t before = pos;
    if (!is_white_space(next_code_point(text, pos))) {
      if (start == std::string_view::npos) start = before;
      // The end follows the latest character that is not white space, so inner blanks stay: "  a b
      // " gives start 2 and end 5.
      end = pos;
    }
  }
  if (start == std::string_view::npos) return {};
  return text.substr(start, end - start);
}

std::string ascii_lower(std::string_view text) {
  std::string out(text);
  for (char& ch : out) ch = lower_byte(ch);
  return out;
}

bool starts_with_ascii_ci(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equals_ascii_ci(text.substr(0, prefix.size()), prefix);
}

bool equals_ascii_ci(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (lower_byte(a[i]) != lower_byte(b[i])) return false;
  }
  return true;
}

}  // namespace quorvel
