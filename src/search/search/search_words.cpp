// The word tables of query reading, one entry a line.
#include "search/search/search_words.h"

#include <algorithm>
#include <array>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// The size is written out, so it must change with the entries: one too many does not compile, one
// too few leaves an empty word at the end.
constexpr std::array<std::string_view, 39> kStopWords = {
    "a",
    "an",
    "the",
    "my",
    "me",
    "for",
    "from",
    "of",
    "in",
    "on",
    "at",
    "about",
    "with",
    "to",
    "and",
    "or",
    "find",
    "show",
    "get",
    "all",
    "any",
    "files",
    "file",
    "that",
    "which",
    "was",
    "were",
    "is",
    "i",
    "downloaded",
    "saved",
    "some",
    "those",
    "these",
    "please",
    "where",
    "what",
    "did",
    "put",
};

}  // namespace

// Built on the first call and kept until the process ends, so pointers to its groups stay valid.
const std::vector<SearchFilterWords>& search_filter_words() {
  static const std::vector<SearchFilterWords> table = {
      {{"screenshot", "screenshots"}, "Screenshot", std::nullopt},
      {{"invoice", "invoices", "bill", "bills"}, "Invoice", std::nullopt},
      {{"receipt", "receipts"}, "Receipt", std::nullopt},
      {{"statement", "statements"}, "Statement", std::nullopt},
      {{"payslip", "payslips"}, "Payslip", std::nullopt},
      {{"contract", "contracts", "agreement", "agreements"}, "Contract", std::nullopt},
      {{"proposal", "proposals"}, "Proposal", std::nullopt},
      {{"resume", "resumes", "cv"}, "Resume", std::nullopt},
      {{"ticket", "tickets", "boarding", "itinerary"}, "Travel", std::nullopt},
      {{"photo", "photos", "picture", "pictures", "pics"}, "Photo", std::nullopt},
      {{"image", "images"}, std::nullopt, FileKind::Image},
      {{"pdf", "pdfs"}, std::nullopt, FileKind::Pdf},
      {{"spreadsheet", "spreadsheets", "excel", "sheet", "sheets"}, std::nullopt, FileKind::Spreadsheet},
      {{"presentation", "presentations", "slides", "deck", "decks"}, std::nullopt, FileKind::Presentation},
      {{"video", "videos", "recording", "recordings"}, std::nullopt, FileKind::Video},
      {{"installer", "installers"}, std::nullopt, FileKind::Installer},
      {{"zip", "zips", "archive", "archives"}, std::nullopt, FileKind::Archive},
  };
  return table;
}

// The table words are lower case and compared byte for byte, so "PDF" finds nothing unless the
// caller lowers it first. The first group holding the word wins.
const SearchFilterWords* find_search_filter(std::string_view word) {
  for (const auto& group : search_filter_words()) {
    if (std::find(group.words.begin(), group.words.end(), word) != group.words.end()) return &group;
  }
  return nullptr;
}

bool is_search_stop_word(std::string_view word) {
  return std::find(kStopWords.begin(), kStopWords.end(), word) != kStopWords.end();
}

// Copies the original bytes, so case is kept. "5, 12!" gives "5" and "12"; a text without letters
// or digits gives an empty list.
std::vector<std::string> alphanumeric_words(std::string_view text) {
  std::vector<std::string> words;
  std::string word;
  for (size_t pos = 0; pos < text.size();) {
    const size_t start = pos;
    // Decoding moves pos past the character, which is also what advances the loop. The bytes from
    // start to pos are then the whole character, two of them for "ü".
    const char32_t c = utf8::decode_next(text, pos);
    if (is_letter_or_digit(c)) {
      word.append(text.substr(start, pos - start));
    } else if (!word.empty()) {
      words.push_back(std::move(word));
      // A moved-from string has unspecified content, so it is emptied before the next word is
      // built in it.
      word.clear();
    }
  }
  // A word that runs to the end of the text has no separator after it to store it in the loop.
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace quorvel
