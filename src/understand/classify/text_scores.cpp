/*
 * Judges a document's category from its text alone. score_text turns the start of the text into
 * plain words, takes the first title keyword that fits, and gathers phrase hits and counts into a
 * TextScores. decide_from_text works from that record: text_supports keeps the categories with
 * enough hits, the one with the most hits leads, and the title decides unless that leader is
 * strong enough to replace it. Scoring has to come first, and nothing is kept between calls except
 * a title keyword list that is sorted once.
 */
#include "understand/classify/text_scores.h"

#include <fmt/format.h>

#include <algorithm>

#include "understand/classify/keyword_tables.h"
#include "understand/reasons.h"
#include "understand/words/patterns.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Words and amounts are counted in this cut as well, so the length limits below compare against
// the words of the scored part, not of the whole document.
constexpr size_t kScoredChars = 8000;
constexpr size_t kTitleWords = 13;
// Longer phrases also count inside words ("indemnif" in "indemnification").
constexpr size_t kLongestWholeWordOnlyPhrase = 6;
constexpr size_t kShortText = 400;
constexpr size_t kMediumText = 1500;
constexpr size_t kTitleOverrideMaxWords = 1200;
constexpr size_t kTitleOverrideMinHits = 6;
constexpr uint8_t kTitleConfidence = 86;

// Title keywords per category in table order, the longest first within a category (equal lengths
// keep table order).
const std::vector<CategoryPhrase>& title_keywords_in_trying_order() {
  // Built on the first call and then shared; initialisation of a function-local static is
  // thread-safe, and the list is not changed afterwards.
  static const std::vector<CategoryPhrase> ordered = [] {
    const auto table = title_keywords();
    std::vector<CategoryPhrase> rows(table.begin(), table.end());
    std::vector<DocCategory> category_order;
    for (const CategoryPhrase& row : rows) {
      if (std::find(category_order.begin(), category_order.end(), row.category) == category_order.end()) {
        category_order.push_back(row.category);
      }
    }
    // A category ranks by where it first appears in the table. Every row's category was added
    // above, so the search always finds it.
    const auto rank = [&](DocCategory c) { return std::find(category_order.begin(), category_order.end(), c); };
    std::stable_sort(rows.begin(), rows.end(), [&](const CategoryPhrase& a, const CategoryPhrase& b) {
      if (a.category != b.category) return rank(a.category) < rank(b.category);
      return a.phrase.size() > b.phrase.size();
    });
    return rows;
  }();
  return ordered;
}

std::string_view first_words(std::string_view words, size_t count) {
  size_t spaces = 0;
  for (size_t i = 0; i < words.size(); ++i) {
    // Cuts before the space that follows the last wanted word; a text with fewer words comes back
    // whole.
    if (words[i] == ' ' && ++spaces == count) return words.substr(0, i);
  }
  return words;
}

bool phrase_occurs(std::string_view words, std::string_view phrase) {
  if (phrase.size() > kLongestWholeWordOnlyPhrase) return words.find(phrase) != std::string_view::npos;
  return contains_whole_word(words, phrase);
}

// The pointer leads into scores.matches, so it holds only while that vector lives unchanged. Null
// means the category had no hit.
const CategoryHits* hits_of(const TextScores& scores, DocCategory category) {
  for (const CategoryHits& hits : scores.matches) {
    if (hits.category == category) return &hits;
  }
  return nullptr;
}

size_t hit_count(const TextScores& scores, DocCategory category) {
  const CategoryHits* hits = hits_of(scores, category);
  return hits ? hits->phrases.size() : 0;
}

// Needs both title fields set, as they are dereferenced unchecked; score_text sets them together.
TextVerdict title_verdict(const TextScores& scores) {
  return {*scores.title_category, kTitleConfidence,
          {fmt::format(reasons::kTitleSays, lower_label(*scores.title_category), *scores.title_keyword)}};
}

TextVerdict candidate_verdict(const TextScores& scores, const CategoryHits& top) {
  std::vector<std::string> why = {
      fmt::format(reasons::kFieldsFound, category_label(top.category, FileKind::Other), first_hits(scores, top.category, 4))};
  if (is_money_document(top.category) && scores.amount_count > 0) {
    why.push_back(fmt::format(reasons::kAmountsInDocument, scores.amount_count, scores.amount_count == 1 ? "" : "s"));
  }
  const size_t hits = top.phrases.size();
  const uint8_t confidence = hits < 3 ? 80 : hits < 5 ? 86 : 92;
  return {top.category, confidence, std::move(why)};
}

}  // namespace

bool is_money_document(DocCategory category) {
  switch (category) {
    case DocCategory::Invoice:
    case DocCategory::Receipt:
    case DocCategory::Payslip:
    case DocCategory::Statement:
    case DocCategory::TaxDocument:
    case DocCategory::Quotation: return true;
    default: return false;
  }
}

std::string first_hits(const TextScores& scores, DocCategory category, size_t count) {
  std::string out;
  const CategoryHits* hits = hits_of(scores, category);
  for (size_t i = 0; hits && i < hits->phrases.size() && i < count; ++i) {
    if (i > 0) out += ", ";
    out += hits->phrases[i];
  }
  return out;
}

std::optional<TextScores> score_text(std::string_view text) {
  if (text.empty()) return std::nullopt;
  const std::string_view scored = utf8::first_chars(text, kScoredChars);
  const std::string words = name_to_words(scored);
  TextScores scores;
  // Counts separators plus one, which relies on single spaces between words and none at the ends.
  scores.word_count = words.empty() ? 0 : static_cast<size_t>(std::count(words.begin(), words.end(), ' ')) + 1;
  const std::string_view title = first_words(words, kTitleWords);
  for (const CategoryPhrase& row : title_keywords_in_trying_order()) {
    if (contains_whole_word(title, row.phrase)) {
      scores.title_category = row.category;
      scores.title_keyword = row.phrase;
      break;
    }
  }
  for (const CategoryPhrase& row : signal_phrases()) {
    if (!phrase_occurs(words, row.phrase)) continue;
    // Only the last group is compared, so the rows of a category must stand together in the signal
    // table. A category split into two runs would get two entries, and hits_of would see just the
    // first.
    if (scores.matches.empty() || scores.matches.back().category != row.category) {
      scores.matches.push_back({row.category, {}});
    }
    scores.matches.back().phrases.push_back(row.phrase);
  }
  // Amounts are counted in the raw cut because the word form loses punctuation: "12.50" becomes
  // two words there.
  scores.amount_count = money_amount_pattern().count(scored);
  return scores;
}

bool text_supports(const TextScores& scores, DocCategory category) {
  const size_t hits = hit_count(scores, category);
  const size_t threshold = scores.word_count <= kShortText ? 2 : scores.word_count <= kMediumText ? 3 : 5;
  if (!is_money_document(category)) return hits >= threshold;
  const size_t amount_bonus = scores.amount_count > 1 ? 1 : 0;
  // With 900 words the threshold is 3: an invoice with two hits and two amounts reaches it through
  // the bonus, but without any amount it fails however many hits it has. Up to 400 words no amount
  // is needed.
  return hits + amount_bonus >= threshold && (scores.amount_count > 0 || scores.word_count <= kShortText);
}

std::optional<TextVerdict> decide_from_text(const TextScores& scores) {
  std::vector<const CategoryHits*> candidates;
  for (const CategoryHits& hits : scores.matches) {
    if (text_supports(scores, hits.category)) candidates.push_back(&hits);
  }
  // The stable sort lets the category earlier in the table win when hit counts are equal.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const CategoryHits* a, const CategoryHits* b) { return a->phrases.size() > b->phrases.size(); });
  const bool has_title = scores.title_category.has_value();
  if (candidates.empty()) {
    if (!has_title) return std::nullopt;
    return title_verdict(scores);
  }
  const CategoryHits& top = *candidates.front();
  // A leader of the title's own category never overrides, so the verdict then keeps the title's
  // reason and its confidence of 86, even with seven hits.
  const bool top_overrides_title = top.category != scores.title_category && top.phrases.size() >= kTitleOverrideMinHits &&
                                   scores.word_count <= kTitleOverrideMaxWords;
  if (!has_title || top_overrides_title) return candidate_verdict(scores, top);
  return title_verdict(scores);
}

std::string lower_label(DocCategory category) { return lower_case(category_label(category, FileKind::Other)); }

}  // namespace quorvel
