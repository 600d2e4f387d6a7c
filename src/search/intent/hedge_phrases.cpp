// Words that leave a sentence unsure ("I think", "maybe"): it asks rather than tells, so it
// changes nothing.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 33> kPhrases = {
    "i think",
    "i guess",
    "i suppose",
    "i wonder",
    "i was wondering",
    "wondering",
    "i believe",
    "i'm not sure",
    "not sure",
    "maybe",
    "perhaps",
    "probably",
    "possibly",
    "hypothetically",
    "might",
    "if",
    "whether",
    "i reckon",
    "i feel",
    "i suspect",
    "i assume",
    "i imagine",
    "i'd say",
    "likely",
    "unlikely",
    "presumably",
    "supposedly",
    "apparently",
    "conceivably",
    "or not",
    "ideally",
    "preferably",
    "hopefully",
};

}  // namespace

PhraseTable hedge_phrases() { return kPhrases; }

}  // namespace quorvel
