// Words that open a question.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

// Auxiliary verbs count too, so "did the invoices move" opens like a question. "do" also begins
// "do not", a negation phrase.
constexpr std::array<std::string_view, 29> kPhrases = {
    "where",
    "where's",
    "wheres",
    "what",
    "what's",
    "whats",
    "which",
    "who",
    "who's",
    "whom",
    "whose",
    "why",
    "when",
    "how",
    "how's",
    "is",
    "are",
    "was",
    "were",
    "do",
    "does",
    "did",
    "can",
    "could",
    "would",
    "will",
    "should",
    "has",
    "have",
};

}  // namespace

PhraseTable question_words() { return kPhrases; }

}  // namespace quorvel
