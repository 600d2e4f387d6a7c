// The built-in list of large vendors and the test of which one a text names. Classification names
// a document's vendor with it, the counterparty finder a purchase's seller, company discovery keeps
// these brands out of its suggestions, and the planner reuses the glued-words test for company
// keys in file names. Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace quorvel {

struct KnownBrand {
  std::string_view key;      // lower-case ASCII words separated by single blanks
  std::string_view display;  // the name shown and stored
};

// The 59 brands in testing order (more specific keys first).
std::span<const KnownBrand> known_brands();

// The display name of the first brand the words name, or none. `words` must already be
// lower-case words separated by single blanks (name_to_words). A key matches as whole words or,
// when longer than 4 bytes, as adjacent words glued together.
std::optional<std::string_view> match_known_brand(std::string_view words);

struct GluedMatch {
  bool found = false;
  size_t first_word = 0;  // index among the non-empty words; meaningless when not found
};

// Whether some run of adjacent words, glued without blanks, equals the target exactly; the first
// such run wins. Words are never split; an empty target never matches.
GluedMatch matches_glued_brand_key(std::string_view words, std::string_view target);

}  // namespace quorvel
