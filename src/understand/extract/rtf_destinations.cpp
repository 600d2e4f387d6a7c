/*
 * Holds the list of control words that make the RTF reader skip a group, and looks words up in it.
 */
#include "understand/extract/rtf_destinations.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

// Destinations whose groups hold no body text.
constexpr std::array<std::string_view, 24> kSkippedDestinations = {
    "fonttbl",
    "colortbl",
    "stylesheet",
    "info",
    "pict",
    "object",
    "themedata",
    "colorschememapping",
    "latentstyles",
    "datastore",
    "xmlnstbl",
    "listtable",
    "listoverridetable",
    "rsidtbl",
    "generator",
    "mmathPr",
    "fldinst",
    "filetbl",
    "revtbl",
    "pgdsctbl",
    "bkmkstart",
    "bkmkend",
    "xmlopen",
    "wgrffmtfilter",
};

}  // namespace

// Expects the bare letters, without backslash or number. The match is exact and case-sensitive, so
// `mmathPr` must keep its capital; an empty word is not found.
bool is_skipped_rtf_destination(std::string_view control_word) {
  return std::find(kSkippedDestinations.begin(), kSkippedDestinations.end(), control_word) != kSkippedDestinations.end();
}

}  // namespace quorvel
