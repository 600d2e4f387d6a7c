/*
 * Tells whether a text run is one of a fixed set of font, style and stream names.
 */
#include "understand/extract/binary_scan_noise.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 23> kNoise = {
    "Times New Roman",
    "Arial",
    "Calibri",
    "Cambria",
    "Symbol",
    "Wingdings",
    "Courier New",
    "Normal",
    "Default Paragraph Font",
    "Table Normal",
    "No List",
    "Microsoft Word",
    "Microsoft Excel",
    "Microsoft PowerPoint",
    "Root Entry",
    "WordDocument",
    "SummaryInformation",
    "DocumentSummaryInformation",
    "Heading",
    "Title",
    "Body Text",
    "Office Theme",
    "Calibri Light",
};

}  // namespace

// Compares the whole run, case included: "Arial" is noise but "Arial Black" is not, so a sentence
// that mentions a font is kept.
bool is_binary_scan_noise(std::string_view run) { return std::find(kNoise.begin(), kNoise.end(), run) != kNoise.end(); }

}  // namespace quorvel
