// Words after a folder's name that say it is one.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 3> kPhrases = {
    "folder",
    "directory",
    "dir",
};

}  // namespace

PhraseTable folder_words() { return kPhrases; }

}  // namespace quorvel
