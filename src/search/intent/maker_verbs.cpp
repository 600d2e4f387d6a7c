// Verbs that make a folder of a party's own.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 5> kPhrases = {
    "make",
    "create",
    "add",
    "start",
    "set up",
};

}  // namespace

PhraseTable maker_verbs() { return kPhrases; }

}  // namespace quorvel
