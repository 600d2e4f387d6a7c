/*
 * Judges decoded text by counting its characters, not its bytes.
 */
#include "understand/extract/text_runs.h"

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {

bool has_letter_or_digit(std::string_view text) {
  for (size_t pos = 0; pos < text.size();) {
    if (is_letter_or_digit(utf8::decode_next(text, pos))) return true;
  }
  return false;
}

bool reads_like_words(std::string_view run, size_t min_letters, size_t min_chars) {
  size_t chars = 0, letters = 0, visible = 0;
  for (size_t pos = 0; pos < run.size();) {
    const char32_t c = utf8::decode_next(run, pos);
    ++chars;
    if (is_letter(c)) ++letters;
    if (!is_white_space(c)) ++visible;
  }
  // Doubling the letters avoids a fraction: "ab12" passes with 4 >= 4, "ab123" fails with 4 < 5.
  // An empty run passes only when both minimums are zero.
  return letters >= min_letters && chars >= min_chars && letters * 2 >= visible;
}

}  // namespace quorvel
