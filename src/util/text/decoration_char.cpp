/*
 * Tests a few listed code points first, then the Unicode category.
 */
#include "util/text/decoration_char.h"

#include <unicode/uchar.h>

namespace quorvel {

bool is_decoration(char32_t c) {
  // These belong to the categories Cf, Mn and Sk, so the category test below would miss them.
  if (c == U'\u200d' || (c >= U'\ufe00' && c <= U'\ufe0f') || (c >= U'\U0001f3fb' && c <= U'\U0001f3ff')) return true;
  return u_charType(static_cast<UChar32>(c)) == U_OTHER_SYMBOL;
}

}  // namespace quorvel
