// Words of an organise request that choose nothing.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

// OrganizeReader::place steps over a phrase found here, unless a known folder's name of at least
// as many words starts at the same word: with ~/My Stuff known, "my stuff" names that folder.
constexpr std::array<std::string_view, 34> kPhrases = {
    "my",
    "the",
    "all",
    "all of",
    "all my",
    "any",
    "every",
    "everything",
    "anything",
    "files",
    "file",
    "stuff",
    "things",
    "of",
    "about",
    "from",
    "in",
    "inside",
    "for",
    "on",
    "mentioning",
    "related to",
    "up",
    "out",
    "and",
    "&",
    "at once",
    "please",
    "a bit",
    "again",
    "there",
    "too",
    "as well",
    "also",
};

}  // namespace

PhraseTable organize_filler() { return kPhrases; }

}  // namespace quorvel
