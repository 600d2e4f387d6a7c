#include "understand/decode/ligatures.h"

#include <string_view>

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

}  // namespace quorvel
