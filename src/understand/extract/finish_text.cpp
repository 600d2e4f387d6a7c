#include "understand/extract/finish_text.h"

#include <algorithm>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

const char* ligature_letters(char32_t c) {
  switch (c) {
    case 0xFB00: return "ff";
    case 0xFB01: return "fi";
    case 0xFB02: return "fl";
    case 0xFB03: return "ffi";
    case 0xFB04: return "ffl";
    case 0xFB05:
    case 0xFB06: return "st";
    default: return nullptr;
  }
}

// U+FB00 to U+FB06 are EF AC 80 to EF AC 86 in UTF-8.
bool has_ligature(std::string_view text) {
  for (size_t at = text.find("\xEF\xAC"); at != std::string_view::npos; at = text.find("\xEF\xAC", at + 1)) {
    if (at + 2 < text.size() && static_cast<unsigned char>(text[at + 2]) <= 0x86) return true;
  }
  return false;
}

// Pieces between runs of white space, joined by single spaces, at most `max_chars` characters.
std::string collapse_white_space(std::string_view text, size_t max_chars) {
  std::string out;
  out.reserve(std::min(text.size(), max_chars * 2));
  size_t chars = 0;
  bool pending_space = false;
  for (size_t pos = 0; pos < text.size() && chars < max_chars;) {
    const char32_t c = utf8::decode_next(text, pos);
    if (is_white_space(c)) {
      pending_space = !out.empty();
      continue;
    }
    if (pending_space) {
      out.push_back(' ');
      pending_space = false;
      if (++chars == max_chars) break;
    }
    utf8::append(out, c);
    ++chars;
  }
  return out;
}

}  // namespace

std::string fix_ligatures(std::string text) {
  if (!has_ligature(text)) return text;
  std::string out;
  out.reserve(text.size() + 16);
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::decode_next(text, pos);
    if (const char* letters = ligature_letters(c)) {
      out += letters;
    } else {
      utf8::append(out, c);
    }
  }
  return out;
}

bool has_meaningful_text(std::string_view text) {
  size_t count = 0;
  for (size_t pos = 0; pos < text.size();) {
    if (is_letter_or_digit(utf8::decode_next(text, pos)) && ++count > 29) return true;
  }
  return false;
}

ExtractOutcome finish_text(const std::optional<std::string>& text) {
  if (!text) return ExtractOutcome::no_text();
  std::string finished = collapse_white_space(fix_ligatures(*text), kReturnedTextChars);
  if (finished.empty()) return ExtractOutcome::no_text();
  return ExtractOutcome::of_text(std::move(finished));
}

}  // namespace quorvel
