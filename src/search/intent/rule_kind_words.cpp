// The kind words of rules, one entry a line.
#include "search/intent/rule_kind_words.h"

#include <array>

namespace quorvel {
namespace {

// A form or a scan is a paper: printed to PDF, written in a word processor, or photographed.
constexpr std::array<RuleKindWord, 27> kWords = {{
    {"pdf", "pdf"},
    {"pdfs", "pdf"},
    {"video", "video"},
    {"videos", "video"},
    {"image", "image"},
    {"images", "image"},
    {"photo", "image"},
    {"photos", "image"},
    {"picture", "image"},
    {"pictures", "image"},
    {"pics", "image"},
    {"spreadsheet", "spreadsheet"},
    {"spreadsheets", "spreadsheet"},
    {"presentation", "presentation"},
    {"presentations", "presentation"},
    {"zip", "archive"},
    {"zips", "archive"},
    {"installer", "installer"},
    {"installers", "installer"},
    {"form", "pdf document image"},
    {"forms", "pdf document image"},
    {"scan", "pdf image"},
    {"scans", "pdf image"},
    {"audio", "audio"},
    {"songs", "audio"},
    {"ebooks", "ebook"},
    {"fonts", "font"},
}};

}  // namespace

std::span<const RuleKindWord> rule_kind_words() { return kWords; }

}  // namespace quorvel
