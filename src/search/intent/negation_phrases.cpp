// Words that say not to do something: a sentence holding one changes nothing.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 67> kPhrases = {
    "don't",
    "dont",
    "do not",
    "doesn't",
    "does not",
    "didn't",
    "did not",
    "never",
    "no",
    "not",
    "stop",
    "without",
    "instead of",
    "can't",
    "cannot",
    "won't",
    "wouldn't",
    "shouldn't",
    "mustn't",
    "isn't",
    "aren't",
    "wasn't",
    "weren't",
    "haven't",
    "hasn't",
    "nor",
    "neither",
    "none",
    "nothing",
    "avoid",
    "except",
    "unless",
    "rather than",
    "hold off",
    "refrain",
    "nope",
    "nah",
    "cease",
    "refuse",
    "decline",
    "forbid",
    "prevent",
    "prohibit",
    "halt",
    "nobody",
    "no-one",
    "noone",
    "nowhere",
    // Files kept out of a place or left as they are: nothing to move.
    "out of",
    "where they are",
    "where it is",
    "as they are",
    "as it is",
    // The same in the languages whose keywords and folders a rule takes as written.
    "nicht",
    "kein",
    "keine",
    "keinen",
    "niemals",
    "jamais",
    "nunca",
    "jam\u00e1s",
    "niet",
    "nooit",
    "geen",
    "\u043d\u0435",
    "\u043d\u0435\u0442",
    "\u043d\u0438\u043a\u043e\u0433\u0434\u0430",
};

}  // namespace

PhraseTable negation_phrases() { return kPhrases; }

}  // namespace quorvel
