// Verbs of doing something to files that the grammar does not do: a sentence opening with one
// ("shove invoices into Finance") is not understood, rather than read as a keyword.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 39> kPhrases = {
    "shove",
    "chuck",
    "toss",
    "throw",
    "fling",
    "hurl",
    "lob",
    "dump",
    "stick",
    "bung",
    "push",
    "slot",
    "tuck",
    "relocate",
    "migrate",
    "copy",
    "duplicate",
    "clone",
    "redirect",
    "deliver",
    "bring",
    "take",
    "carry",
    "get",
    "grab",
    "fetch",
    "stow",
    "hide",
    "bury",
    "categorize",
    "categorise",
    "classify",
    "tag",
    "rename",
    "delete",
    "remove",
    "erase",
    "give",
    "leave",
};

}  // namespace

PhraseTable other_verbs() { return kPhrases; }

}  // namespace quorvel
