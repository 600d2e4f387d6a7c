// The literal tables of how amounts are shown: the pattern of a figure after its phrase, the
// currencies, and the number words. Read only by amount_due.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace quorvel {

// Four placeholders, each a kCurrencyGroupTemplate named c1, c2, c3 (before the number) and c4
// (after it: "89,90 €"). Group "grouped" takes the numbers whose separators can only mean
// thousands: "1.234,56", "1 234,56", "1'234.56"; a decimal comma without thousands ("1250,00") is
// a number of its own.
extern const char* const kAmountAfterPhraseTemplate;
// The currencies shown by their sign ("₹", "$", "€", "£"), then those kept as written ("R$", "zł",
// "CHF"), for which the program has no sign.
extern const char* const kCurrencyGroupTemplate;
extern const char* const kTableRowPattern;
// Read on "rest": the number went on past what the pattern took ("1.23" of "1.234,56").
extern const char* const kCutNumberPattern;
extern const char* const kRupeeWordPattern;
extern const char* const kNumberPattern;
extern const char* const kAmountInWordsPattern;

struct NumberWord {
  std::string_view word;
  uint64_t value;
};
// Units and tens: added to the current group.
extern const std::array<NumberWord, 28> kNumberWords;
// Scales above a hundred: the group times the scale is added to the total.
extern const std::array<NumberWord, 6> kScaleWords;

}  // namespace quorvel
