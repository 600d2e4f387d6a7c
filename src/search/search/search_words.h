// The fixed word lists of query reading: the filter words that select a document category or a
// file kind (shared with typed organise requests), the stop words dropped from search terms, and
// the splitting of a text into the words they are looked up by.
// Process-wide constants; safe from any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "understand/kinds/file_kind.h"

namespace quorvel {

// One group of words that selects either a category (compared with files.category) or a kind.
struct SearchFilterWords {
  std::vector<std::string_view> words;
  std::optional<std::string_view> category;
  std::optional<FileKind> kind;
};

// The 17 groups, in table order.
const std::vector<SearchFilterWords>& search_filter_words();

// The group a word belongs to (exact comparison), or null.
const SearchFilterWords* find_search_filter(std::string_view word);

// The runs of letters and digits (Unicode sense) of the text, in order: the words filters are
// looked up by.
std::vector<std::string> alphanumeric_words(std::string_view text);

// Whether the word is one of the 39 stop words.
bool is_search_stop_word(std::string_view word);

}  // namespace quorvel
