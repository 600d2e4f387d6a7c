// Words that limit what a rule takes beyond the files it names ("only invoices"): one rule
// holds no such limit, so a sentence holding one is not understood rather than stored wider.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kPhrases = {
    "only",
    "solely",
    "exclusively",
    "merely",
    "just the",
};

}  // namespace

PhraseTable limiting_words() { return kPhrases; }

}  // namespace quorvel
