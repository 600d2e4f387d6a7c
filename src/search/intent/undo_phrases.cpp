// The whole of an undo request.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 7> kPhrases = {
    "undo",
    "undo that",
    "undo last",
    "put it back",
    "undo last batch",
    "undo the last move",
    "undo the last batch",
};

}  // namespace

PhraseTable undo_phrases() { return kPhrases; }

}  // namespace quorvel
