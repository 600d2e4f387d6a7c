// Words that lead to the folder files go to.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 7> kPhrases = {
    "into",
    "inside",
    "in",
    "to",
    "under",
    "within",
    "onto",
};

}  // namespace

PhraseTable link_words() { return kPhrases; }

}  // namespace quorvel
