/*
 * Cuts a typed sentence into tokens once, in the constructor, and narrows the range [first_,
 * last_) from both ends. Later checks read that range without changing it. Phrase tables are
 * matched word by word against the lower-cased tokens. Negation and hedge checks scan the full
 * token list instead, so words trimmed from either end still count there.
 */
#include "search/intent/typed_sentence.h"

#include <algorithm>

#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

bool is_word(const Token& token) { return token.is(TokenKind::Word); }

bool is_filler_mark(const Token& token) { return token.is(TokenKind::Mark) || token.is(TokenKind::Decoration); }

// Whether the words of `phrase` (blank-separated) are the tokens from `at` on, before `end`.
bool words_match(const std::vector<Token>& tokens, size_t at, size_t end, std::string_view phrase) {
  for (std::string_view word : split_white_space(phrase)) {
    if (at >= end || !is_word(tokens[at]) || tokens[at].lower != word) return false;
    ++at;
  }
  return true;
}

size_t word_count(std::string_view phrase) { return split_white_space(phrase).size(); }

}  // namespace

// typed_ must be initialized before tokens_, since the tokens view into it, and last_ needs a
// value before the first phrase_at call, which uses it as the default limit.
TypedSentence::TypedSentence(std::string_view typed)
    : typed_(trim_white_space(utf8::lossy(typed))), tokens_(tokenize_sentence(typed_)), last_(tokens_.size()) {
  // Opening wishes, however many ("could you please, …"), and what closes the sentence.
  for (size_t before = SIZE_MAX; before != first_;) {
    // Each pass takes one phrase and the loop stops when a pass moves nothing: "could you please"
    // advances first_ by 2, then 1, then 0.
    before = first_;
    while (first_ < last_ && is_filler_mark(tokens_[first_])) ++first_;
    // Tested before the wish phrase is skipped, because afterwards first_ is already past these
    // words.
    asks_politely_ = asks_politely_ || phrase_at(first_, asking_phrases()) > 0;
    first_ += phrase_at(first_, wish_phrases());
  }
  for (size_t before = SIZE_MAX; before != last_;) {
    before = last_;
    while (last_ > first_ && is_filler_mark(tokens_[last_ - 1])) --last_;
    // first_ is the floor, so last_ cannot drop below it, even when the sentence is all
    // courtesies.
    last_ -= phrase_before(last_, courtesy_phrases(), first_);
  }
}

size_t TypedSentence::phrase_at(size_t at, PhraseTable table, std::optional<size_t> end) const {
  const size_t limit = end.value_or(last_);
  size_t best = 0;
  for (std::string_view phrase : table) {
    if (words_match(tokens_, at, limit, phrase)) best = std::max(best, word_count(phrase));
  }
  return best;
}

size_t TypedSentence::phrase_before(size_t end, PhraseTable table, size_t floor) const {
  size_t best = 0;
  for (std::string_view phrase : table) {
    const size_t count = word_count(phrase);
    // Besides skipping phrases that cannot beat the best, this keeps end - count from wrapping
    // below zero; callers must pass end >= floor.
    if (count > end - floor || count <= best) continue;
    if (words_match(tokens_, end - count, end, phrase)) best = count;
  }
  return best;
}

bool TypedSentence::is_whole(PhraseTable table) const {
  std::vector<const Token*> words;
  for (size_t at = first_; at < last_; ++at) {
    // Only decorations are dropped; a mark or quoted token inside the core stays and prevents a
    // match.
    if (!tokens_[at].is(TokenKind::Decoration)) words.push_back(&tokens_[at]);
  }
  return std::ranges::any_of(table, [&](std::string_view phrase) {
    const auto parts = split_white_space(phrase);
    return parts.size() == words.size() &&
           std::ranges::equal(parts, words, [](std::string_view part, const Token* t) {
             return is_word(*t) && t->lower == part;
           });
  });
}

// Returns a view into this object, so it must not outlive it.
std::string_view TypedSentence::span(size_t from, size_t to) const {
  while (from < to && tokens_[from].is(TokenKind::Decoration)) ++from;
  while (to > from && tokens_[to - 1].is(TokenKind::Decoration)) --to;
  if (from >= to) return {};
  if (to - from == 1 && tokens_[from].is(TokenKind::Quoted)) return tokens_[from].text;
  return std::string_view(typed_).substr(tokens_[from].start, tokens_[to - 1].end - tokens_[from].start);
}

std::string TypedSentence::lower_span(size_t from, size_t to) const { return lower_case(span(from, to)); }

bool TypedSentence::holds_anywhere(PhraseTable phrases) const {
  for (size_t at = 0; at < tokens_.size(); ++at) {
    if (is_word(tokens_[at]) && !tokens_[at].is_path() && phrase_at(at, phrases, tokens_.size()) > 0) return true;
  }
  return false;
}

bool TypedSentence::negated() const { return holds_anywhere(negation_phrases()); }

// Polite wording cancels only the closing "?", not a question word or a hedge. The "?" is sought
// from last_ on, where the constructor left the trimmed marks.
bool TypedSentence::questioned() const {
  if (empty()) return false;
  if (phrase_at(first_, question_words()) > 0 || holds_anywhere(hedge_phrases())) return true;
  const bool ends_asking = std::any_of(tokens_.begin() + static_cast<std::ptrdiff_t>(last_), tokens_.end(),
                                       [](const Token& t) { return t.is(TokenKind::Mark) && t.text == "?"; });
  return ends_asking && !asks_politely_;
}

}  // namespace quorvel
