// Words that stand for no word a file carries ("receipts blah", "invoices etc"): what they leave
// out is not known, so a rule holding one is not understood rather than stored.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 9> kPhrases = {
    "blah",
    "etc",
    "whatever",
    "and so on",
    "and stuff",
    "or something",
    "or whatever",
    "whatnot",
    "stuff like that",
};

}  // namespace

PhraseTable vague_words() { return kPhrases; }

}  // namespace quorvel
