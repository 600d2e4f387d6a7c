// The whole of a resume request.
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 9> kPhrases = {
    "resume",
    "resume organizing",
    "resume organising",
    "start organizing",
    "start organising",
    "start organizing again",
    "start organising again",
    "continue",
    "unpause",
};

}  // namespace

PhraseTable resume_phrases() { return kPhrases; }

}  // namespace quorvel
