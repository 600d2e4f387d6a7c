// The last steps every reader's text goes through (ligatures, white space, length), and the
// "is there real text here" test. Pure functions; called by the extraction dispatch and readers.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "understand/extract/extract_outcome.h"

namespace quorvel {

// Longest text a reader returns, in characters, after white space is collapsed.
inline constexpr size_t kReturnedTextChars = 6000;

// Text with ligatures fixed, each run of white space collapsed to one line feed when it breaks
// the line and to one space otherwise, and cut to 6,000 characters; NoText when there is no text
// or nothing but white space.
ExtractOutcome finish_text(const std::optional<std::string>& text);

// Whether `text` holds at least 30 letters or digits.
bool has_meaningful_text(std::string_view text);

}  // namespace quorvel
