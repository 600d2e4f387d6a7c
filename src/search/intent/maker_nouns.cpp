// What a made folder is for, after an optional "a" and "new".
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 4> kPhrases = {
    "folder",
    "company",
    "client",
    "project",
};

}  // namespace

PhraseTable maker_nouns() { return kPhrases; }

}  // namespace quorvel
