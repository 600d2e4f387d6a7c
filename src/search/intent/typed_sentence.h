// A typed sentence read by the one grammar both entries share (the request box and the rule
// command): its tokens, its core (the opening wishes and closing courtesies and marks left out),
// and the checks that make a sentence do nothing: a negation anywhere, or a question. The slots
// of each kind of request are filled from the phrase tables (sentence_phrases.h). Pure; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "search/intent/sentence_phrases.h"
#include "search/intent/sentence_tokens.h"

namespace quorvel {

// What is said to a sentence that says not to do something, or asks what no search answers.
inline constexpr std::string_view kNegationMessage =
    "Nothing changed: I act only on what to do, so a sentence with \u201cdon't\u201d, \u201cnever\u201d, "
    "\u201cno\u201d or \u201cnot\u201d does nothing. Say what should happen, as in \u201cInvoices go to "
    "Finance\u201d or \u201cOrganize my Desktop\u201d; to keep files where they are, add them to Never touch "
    "in Rules & limits.";
inline constexpr std::string_view kQuestionMessage =
    "Nothing changed: the only questions I answer are searches, as in \u201cWhere did my passport "
    "go?\u201d. Open History to see what moved and why.";

class TypedSentence {
 public:
  explicit TypedSentence(std::string_view typed);
  TypedSentence(const TypedSentence&) = delete;  // the tokens view into typed_
  TypedSentence& operator=(const TypedSentence&) = delete;

  const std::string& typed() const { return typed_; }  // trimmed, invalid UTF-8 replaced
  const std::vector<Token>& tokens() const { return tokens_; }
  size_t first() const { return first_; }  // the core is tokens [first, last)
  size_t last() const { return last_; }
  bool empty() const { return first_ >= last_; }

  // The number of tokens of the longest phrase of `table` at `at` (words only, before `end`,
  // the core's end by default); 0 for none.
  size_t phrase_at(size_t at, PhraseTable table, std::optional<size_t> end = std::nullopt) const;
  // The number of tokens of the longest phrase of `table` that ends just before `end`; 0 for none.
  size_t phrase_before(size_t end, PhraseTable table, size_t floor) const;
  // Whether the core's words are exactly one phrase of the table.
  bool is_whole(PhraseTable table) const;

  // The typed text the tokens [from, to) cover, as typed; a lone quoted token's inside.
  std::string_view span(size_t from, size_t to) const;
  // The same, lower-cased.
  std::string lower_span(size_t from, size_t to) const;

  bool negated() const;  // a word of negation stands anywhere outside quotes and paths
  // The core opens with a question word, a word that leaves it unsure stands anywhere outside
  // quotes and paths ("maybe", "I think"), or the sentence ends with "?" and opens with no
  // request put as a question ("Organize my Downloads?" asks; "Could you organize …?" requests).
  bool questioned() const;

 private:
  bool holds_anywhere(PhraseTable phrases) const;
  std::string typed_;
  std::vector<Token> tokens_;
  size_t first_ = 0;
  size_t last_ = 0;
  bool asks_politely_ = false;
};

}  // namespace quorvel
