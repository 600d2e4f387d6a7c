// What a document's text says about its category: phrase hits per category, a title keyword,
// word and amount counts, and the verdict drawn from them. Used by classify_file. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "understand/kinds/doc_category.h"

namespace quorvel {

struct CategoryHits {
  DocCategory category;
  std::vector<std::string_view> phrases;  // in table order
};

struct TextScores {
  std::vector<CategoryHits> matches;  // categories with at least one hit, in table order
  std::optional<DocCategory> title_category;
  std::optional<std::string_view> title_keyword;
  size_t word_count = 0;
  size_t amount_count = 0;
};

struct TextVerdict {
  DocCategory category;
  uint8_t confidence;
  std::vector<std::string> reasons;
};

// Scores the first 8,000 characters of the text; none for an empty text.
std::optional<TextScores> score_text(std::string_view text);

// The category's first `count` hit phrases joined by ", " (empty without hits).
std::string first_hits(const TextScores& scores, DocCategory category, size_t count);

// Whether the text holds enough of the category's phrases for its length (and, for bills and
// statements, enough amounts).
bool text_supports(const TextScores& scores, DocCategory category);

// The category the text argues for, or none.
std::optional<TextVerdict> decide_from_text(const TextScores& scores);

// Invoice, Receipt, Payslip, Statement, Tax document and Quotation: the documents about money.
bool is_money_document(DocCategory category);

// The category's display word in lower case, as the reasons write it ("invoice").
std::string lower_label(DocCategory category);

}  // namespace quorvel
