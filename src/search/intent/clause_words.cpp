// Words that open a second clause after a folder named in words.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 12> kPhrases = {
    "because",
    "then",
    "since",
    "so that",
    "so i",
    "so we",
    "so you",
    "so they",
    "so it",
    "but",
    "while",
    "and then",
};

}  // namespace

PhraseTable clause_words() { return kPhrases; }

}  // namespace quorvel
