// Verbs that place files now.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kPhrases = {
    "put",
    "move",
    "send",
    "place",
    "drop",
};

}  // namespace

PhraseTable placing_verbs() { return kPhrases; }

}  // namespace quorvel
