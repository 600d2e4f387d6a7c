// Verbs that open a search.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 8> kPhrases = {
    "find",
    "show me",
    "show",
    "search for",
    "search",
    "look for",
    "open",
    "locate",
};

}  // namespace

PhraseTable find_verbs() { return kPhrases; }

}  // namespace quorvel
