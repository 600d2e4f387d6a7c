// The 5 x 7 dot font of the demo's text pictures: hyphen, full stop, digits, colon and capital
// letters. Pure; no lock.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace quorvel {

// Seven font rows, top first; bit 0x10 is the leftmost of five columns.
using GlyphRows = std::array<uint8_t, 7>;

// The rows of a character (a lower-case letter reads as its capital); none for a character that
// is drawn blank (space, slash, "?", "@" and everything else without a glyph).
std::optional<GlyphRows> glyph_rows(char32_t c);

}  // namespace quorvel
