// Words between what a rule takes and its topic or party.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 16> kPhrases = {
    "that is",
    "that are",
    "related to",
    "relating to",
    "about",
    "with",
    "containing",
    "mentioning",
    "named",
    "called",
    "from",
    "for",
    "matching",
    "that mention",
    "that contain",
    "which mention",
};

}  // namespace

PhraseTable relation_words() { return kPhrases; }

}  // namespace quorvel
