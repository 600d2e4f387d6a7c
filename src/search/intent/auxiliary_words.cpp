// Words of a verb's own phrase ("should be filed", "get moved"), never words a file carries.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 28> kPhrases = {
    "should",
    "must",
    "shall",
    "will",
    "would",
    "can",
    "could",
    "be",
    "is",
    "are",
    "was",
    "were",
    "been",
    "being",
    "get",
    "gets",
    "got",
    "have",
    "has",
    "had",
    "need",
    "needs",
    "ought",
    "oughta",
    "gotta",
    "may",
    "do",
    "does",
};

}  // namespace

PhraseTable auxiliary_words() { return kPhrases; }

}  // namespace quorvel
