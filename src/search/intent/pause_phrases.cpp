// The whole of a pause request.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

// The spellings "organizing" and "organising" are separate entries, so a new phrase needs both.
// "stop" is also a negation phrase, so "stop organizing" stands under both tables.
constexpr std::array<std::string_view, 11> kPhrases = {
    "pause",
    "paused",
    "pause organizing",
    "pause organising",
    "pause for now",
    "pause for a while",
    "pause everything",
    "stop organizing",
    "stop organising",
    "stop organizing for now",
    "stop organising for now",
};

}  // namespace

PhraseTable pause_phrases() { return kPhrases; }

}  // namespace quorvel
