// Verbs that say where files go, before a link word.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 12> kPhrases = {
    "goes",
    "go",
    "move",
    "moves",
    "belong",
    "belongs",
    "live",
    "lives",
    "land",
    "lands",
    "end up",
    "ends up",
};

}  // namespace

PhraseTable going_verbs() { return kPhrases; }

}  // namespace quorvel
