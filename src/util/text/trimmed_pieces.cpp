/*
 * Cuts a piece off the front of rest_ in each round and loops past blank ones, so one call may
 * consume several separators.
 */
#include "util/text/trimmed_pieces.h"

#include "util/text/unicode_text.h"

namespace quorvel {

std::optional<std::string_view> next_trimmed_piece(PieceSplitter& splitter) {
  while (splitter.rest_) {
    const std::string_view rest = *splitter.rest_;
    const size_t at = rest.find(splitter.separator_);
    const std::string_view piece = trim_white_space(rest.substr(0, at));
    if (at == std::string_view::npos) {
      // None marks the end, while an empty rest does not: after "a," one more round runs on the
      // empty remainder.
      splitter.rest_.reset();
    } else {
      splitter.rest_ = rest.substr(at + 1);
    }
    if (!piece.empty()) return piece;
  }
  return std::nullopt;
}

}  // namespace quorvel
