// The word and phrase tables of classification, each in its own source file, one entry a line,
// in the order they are tried.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "understand/kinds/doc_category.h"

namespace quorvel {

struct CategoryPhrase {
  DocCategory category;
  std::string_view phrase;
};

// Keywords looked for as whole words in a file name, per category in trying order.
std::span<const CategoryPhrase> name_keywords();
// Keywords looked for inside single longer name words when no whole keyword matched.
std::span<const CategoryPhrase> name_substring_keywords();
// Keywords that make the first words of a text its title, per category in trying order.
std::span<const CategoryPhrase> title_keywords();
// Phrases that signal a document category in its text.
std::span<const CategoryPhrase> signal_phrases();

}  // namespace quorvel
