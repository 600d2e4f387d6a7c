// Where a keyword must stand, which names no file.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

// The size is written by hand and has to change with the list: one phrase too many does not
// compile, while one too few leaves an empty phrase at the end without an error.
constexpr std::array<std::string_view, 19> kPhrases = {
    "in the name",
    "in their name",
    "in its name",
    "in a name",
    "in the names",
    "in their names",
    "in the title",
    "in its title",
    "in their title",
    "in the titles",
    "in the file name",
    "in the filename",
    "in its file name",
    "in its filename",
    "in their file names",
    "in their filenames",
    "in file name",
    "in file names",
    "in filename",
};

}  // namespace

PhraseTable name_place_phrases() { return kPhrases; }

}  // namespace quorvel
