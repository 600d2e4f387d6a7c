// Finding a word as it is written, in any script: the whole-word test for the words that
// name_to_words cannot hold (letters outside ASCII: "請求書", "счёт", "café"). Planning calls it
// for a rule's keyword; pure, any thread; inputs are valid UTF-8.
#pragma once

#include <string_view>

namespace quorvel {

// Whether `word` occurs in `text` with no letter or digit joined to it on either side; a script
// written without spaces ("請求書" in "2026年請求書") joins nothing. Letter case and accents are
// compared as given: lower-case both first.
bool contains_written_word(std::string_view text, std::string_view word);

}  // namespace quorvel
