#include "understand/extract/finish_text.h"

#include <algorithm>

#include "understand/decode/ligatures.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool is_line_break(char32_t c) {
  return c == U'\n' || c == U'\r' || c == U'\v' || c == U'\f' || c == U'\u0085' || c == U'\u2028' ||
         c == U'\u2029';
}

// Pieces between runs of white space, at most `max_chars` characters. A run that breaks the line
// becomes one line feed, any other run one space: readers of parties and references need to
// know where a line ends.
std::string collapse_white_space(std::string_view text, size_t max_chars) {
  std::string out;
  out.reserve(std::min(text.size(), max_chars * 2));
  size_t chars = 0;
  char pending = 0;  // the separator owed before the next piece, 0 for none
  for (size_t pos = 0; pos < text.size() && chars < max_chars;) {
    const char32_t c = utf8::decode_next(text, pos);
    if (is_white_space(c)) {
      if (!out.empty() && pending != '\n') pending = is_line_break(c) ? '\n' : ' ';
      continue;
    }
    if (pending != 0) {
      out.push_back(pending);
      pending = 0;
      if (++chars == max_chars) break;
    }
    utf8::append(out, c);
    ++chars;
  }
  return out;
}

}  // namespace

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
