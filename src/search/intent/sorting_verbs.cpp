// Verbs that organise files.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

// The length is written out, so adding a phrase means raising it; removing one without lowering it
// leaves an empty phrase behind.
constexpr std::array<std::string_view, 13> kPhrases = {
    "organize",
    "organise",
    "tidy",
    "tidy up",
    "sort",
    "sort out",
    "clean up",
    "cleanup",
    "clean",
    "arrange",
    "file",
    "fix",
    "gather",
};

}  // namespace

PhraseTable sorting_verbs() { return kPhrases; }

}  // namespace quorvel
