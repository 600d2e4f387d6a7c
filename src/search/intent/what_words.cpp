// Words that open what a rule takes without naming it.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 10> kPhrases = {
    "anything",
    "everything",
    "all files",
    "all",
    "files",
    "stuff",
    "all documents",
    "any file",
    "any files",
    "every file",
};

}  // namespace

PhraseTable what_words() { return kPhrases; }

}  // namespace quorvel
