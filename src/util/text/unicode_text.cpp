/*
 * Maps case by converting UTF-8 to ICU's UTF-16 string and back, and answers character classes
 * from ICU's property tables. Trimming and splitting decode the UTF-8 in place, one character at a
 * time, and return views into the caller's text, which must outlive them.
 */
#include "util/text/unicode_text.h"

#include <unicode/uchar.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "util/text/ascii_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

std::string to_utf8(const icu::UnicodeString& text) {
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string lower_case(std::string_view text) {
  // ASCII text skips the conversion; the root locale gives the same result for it.
  if (is_ascii(text)) return ascii_lower(text);
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // The root locale keeps the result independent of the user's language; Turkish rules, for one,
  // would turn "I" into a dotless "ı".
  return to_utf8(u.toLower(icu::Locale::getRoot()));
}

std::string upper_case(std::string_view text) {
  icu::UnicodeString u = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return to_utf8(u.toUpper(icu::Locale::getRoot()));
}

bool is_letter(char32_t c) { return u_hasBinaryProperty(static_cast<UChar32>(c), UCHAR_ALPHABETIC); }

bool is_letter_or_digit(char32_t c) {
  // One bit per general category, so a single AND with the character's own bit tests all three.
  constexpr uint32_t kNumbers = U_GC_ND_MASK | U_GC_NL_MASK | U_GC_NO_MASK;
  return is_letter(c) || (U_GET_GC_MASK(static_cast<UChar32>(c)) & kNumbers) != 0;
}

bool is_upper_case(char32_t c) { return u_isUUppercase(static_cast<UChar32>(c)); }

bool breaks_without_spaces(char32_t c) {
  // Complex context covers Thai, Lao, Khmer and similar scripts; H2, H3 and the three J classes
  // are Korean syllables and their parts.
  switch (u_getIntPropertyValue(static_cast<UChar32>(c), UCHAR_LINE_BREAK)) {
    case U_LB_IDEOGRAPHIC:
    case U_LB_COMPLEX_CONTEXT:
    case U_LB_CONDITIONAL_JAPANESE_STARTER:
    case U_LB_H2:
    case U_LB_H3:
    case U_LB_JL:
    case U_LB_JV:
    case U_LB_JT:
      return true;
    default:
      return false;
  }
}

bool is_white_space(char32_t c) { return u_isUWhiteSpace(static_cast<UChar32>(c)); }

std::string_view trim_white_space(std::string_view text) {
  size_t begin = 0;
  while (begin < text.size()) {
    size_t next = begin;
    // decode_next moves `next` past the character, and begin follows only if that was white space,
    // so it stays on a character boundary.
    if (!is_white_space(utf8::decode_next(text, next))) break;
    begin = next;
  }
  size_t end = text.size();
  // Stopping at begin makes text of white space alone come out empty.
  while (end > begin) {
    // Walks back by whole characters, since the last byte alone may be only part of one.
    size_t start = utf8::last_char_start(text.substr(0, end));
    size_t pos = start;
    if (!is_white_space(utf8::decode_next(text, pos))) break;
    end = start;
  }
  return text.substr(begin, end - begin);
}

std::vector<std::string_view> split_white_space(std::string_view text) {
  std::vector<std::string_view> pieces;
  size_t piece_start = 0;
  size_t pos = 0;
  while (pos < text.size()) {
    const size_t char_start = pos;
    if (is_white_space(utf8::decode_next(text, pos))) {
      // A second white space in a row finds char_start equal to piece_start and adds nothing: "a
      // b" gives "a" and "b".
      if (char_start > piece_start) pieces.push_back(text.substr(piece_start, char_start - piece_start));
      piece_start = pos;
    }
  }
  // The last piece has no white space after it to close it.
  if (text.size() > piece_start) pieces.push_back(text.substr(piece_start));
  return pieces;
}

}  // namespace quorvel
