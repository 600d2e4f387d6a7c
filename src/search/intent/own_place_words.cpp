// Words of a file's own place, which is no folder: "into the right folders".
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 19> kPhrases = {
    "their",
    "its",
    "the",
    "my",
    "right",
    "correct",
    "proper",
    "appropriate",
    "own",
    "respective",
    "usual",
    "best",
    "folder",
    "folders",
    "place",
    "places",
    "order",
    "categories",
    "subfolders",
};

}  // namespace

PhraseTable own_place_words() { return kPhrases; }

}  // namespace quorvel
