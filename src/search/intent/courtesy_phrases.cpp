// Words that close a request and name nothing; several may follow each other ("for me, please").
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 9> kPhrases = {
    "please",
    "thanks",
    "thank you",
    "thanks a lot",
    "thank you very much",
    "thank you so much",
    "many thanks",
    "cheers",
    "for me",
};

}  // namespace

PhraseTable courtesy_phrases() { return kPhrases; }

}  // namespace quorvel
