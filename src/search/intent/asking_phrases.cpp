// Words that open a request put as a question ("could you sort my Desktop?"): a sentence ending
// with "?" that opens otherwise asks, and does nothing.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 6> kPhrases = {
    "can you",
    "could you",
    "would you",
    "will you",
    "please",
    "kindly",
};

}  // namespace

PhraseTable asking_phrases() { return kPhrases; }

}  // namespace quorvel
