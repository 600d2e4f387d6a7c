// The literal patterns of paid marking: unpaid and paid wording, the "PAID" stamp and the words
// that make it a phrase, document references and the copy markers of file names. Read only by
// payments.cpp.
#pragma once

#include <array>
#include <string_view>

namespace quorvel {

extern const char* const kUnpaidPattern;
extern const char* const kZeroBalancePattern;
extern const char* const kPaidPhrasePattern;
extern const char* const kPaidStampPattern;  // capitals only
// Group 1 the label word, group 2 the number. "no", "number" and "id" end at a word boundary, so
// "INVOICE\nNorthwind" or "Customer Identity" hold no reference.
extern const char* const kReferencePattern;
extern const char* const kNameSuffixPattern;
// A "PAID" after one of these words is part of a phrase ("TO BE PAID", "AMOUNT PAID").
extern const std::array<std::string_view, 7> kStampPhraseWords;

}  // namespace quorvel
