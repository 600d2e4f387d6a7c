// Words that open a request and name nothing; several may follow each other ("could you please").
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 30> kPhrases = {
    "i want",
    "i need",
    "i would like",
    "i'd like",
    "i want to",
    "i need to",
    "i'd like to",
    "i would like to",
    "please",
    "kindly",
    "can you",
    "could you",
    "would you",
    "will you",
    "let's",
    "let us",
    "always",
    "from now on",
    "in future",
    "in the future",
    "make sure",
    "make sure that",
    "ok",
    "okay",
    "hey",
    "hi",
    "thanks",
    "thank you",
    "many thanks",
    "cheers",
};

}  // namespace

PhraseTable wish_phrases() { return kPhrases; }

}  // namespace quorvel
