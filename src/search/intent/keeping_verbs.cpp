// Verbs that keep files somewhere from now on.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kPhrases = {
    "keep",
    "store",
    "save",
    "stash",
    "archive",
};

}  // namespace

PhraseTable keeping_verbs() { return kPhrases; }

}  // namespace quorvel
