// Words before a verb of going ("payslips need to go in …").
#include "search/intent/sentence_phrases.h"

#include <array>

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 9> kPhrases = {
    "should",
    "must",
    "always",
    "need to",
    "needs to",
    "has to",
    "have to",
    "ought to",
    "to",
};

}  // namespace

PhraseTable modal_words() { return kPhrases; }

}  // namespace quorvel
