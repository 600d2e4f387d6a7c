// Words that say not to do something: a sentence holding one changes nothing.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 33> kPhrases = {
    "don't",
    "dont",
    "do not",
    "doesn't",
    "does not",
    "didn't",
    "did not",
    "never",
    "no",
    "not",
    "stop",
    "without",
    "instead of",
    "can't",
    "cannot",
    "won't",
    "wouldn't",
    "shouldn't",
    "mustn't",
    "isn't",
    "aren't",
    "wasn't",
    "weren't",
    "haven't",
    "hasn't",
    "nor",
    "neither",
    "none",
    "nothing",
    "avoid",
    "except",
    "unless",
    "rather than",
};

}  // namespace

PhraseTable negation_phrases() { return kPhrases; }

}  // namespace quorvel
