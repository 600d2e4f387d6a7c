// Walks a list written as text, one separator character between items ("a, b" endpoints, one
// alias per line), handing out each item trimmed and skipping blank ones. Used by settings and
// company code; not thread-safe per splitter (each caller keeps its own).
#pragma once

#include <optional>
#include <string_view>

namespace quorvel {

// A position in a text split on one separator character.
class PieceSplitter {
 public:
  PieceSplitter(std::string_view text, char separator) : rest_(text), separator_(separator) {}

 private:
  friend std::optional<std::string_view> next_trimmed_piece(PieceSplitter& splitter);
  std::optional<std::string_view> rest_;  // none once the text is used up
  char separator_;
};

// The next piece, trimmed of white space at both ends, skipping pieces that are empty after
// trimming; none when the text is used up. The piece borrows from the splitter's text.
std::optional<std::string_view> next_trimmed_piece(PieceSplitter& splitter);

}  // namespace quorvel
