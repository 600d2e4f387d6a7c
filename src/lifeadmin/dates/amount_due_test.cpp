/*
 * Checks three helpers behind the shown amounts: words turned into a number, Indian digit
 * grouping, and the joining of digits that came apart. The cases share no state, so they may run
 * in any order.
 */
#include "lifeadmin/dates/amount_due.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

TEST(AmountInWords, AddsScalesAndGroups) {
  EXPECT_EQ(amount_in_words("In words: One Lakh Twenty Thousand Five Hundred and Fifty Only"), 120'550u);
  EXPECT_EQ(amount_in_words("in words Lakh only"), 100'000u);
  EXPECT_EQ(amount_in_words("in words: Rs. Ninety-Nine Crores Only"), 990'000'000u);
  EXPECT_EQ(amount_in_words("in words: zero only"), std::nullopt);
  EXPECT_EQ(amount_in_words("in words: one zillion only"), std::nullopt);
  EXPECT_EQ(amount_in_words("no words here"), std::nullopt);
}

TEST(AmountInWords, AnOverflowIsNoValue) {
  // The loop stops at 14 "hundred"s, which leaves 118 characters after "in words ": within the 121
  // the words pattern can capture, so the sum overflows rather than the match failing.
  std::string hundreds = "in words ninety";
  while (hundreds.size() < 120) hundreds += " hundred";
  EXPECT_EQ(amount_in_words(hundreds + " only"), std::nullopt);  // 90 * 100^14 does not fit
  // A scale without a number counts as one, and repeated scales add up: 3 * 10,000,000.
  EXPECT_EQ(amount_in_words("in words crore crore crore only"), 30'000'000u);
  // 99 * 10^12 still fits in 64 bits, so here only the step to crore overflows.
  std::string crores = "in words ninety nine";
  for (int i = 0; i < 6; ++i) crores += " hundred";
  EXPECT_EQ(amount_in_words(crores + " crore only"), std::nullopt);  // 99 * 10^12 * 10^7 does not fit
}

TEST(IndianGrouping, GroupsTheLastThreeThenTwos) {
  EXPECT_EQ(indian_grouping(999), "999");
  EXPECT_EQ(indian_grouping(1234), "1,234");
  EXPECT_EQ(indian_grouping(12345), "12,345");
  EXPECT_EQ(indian_grouping(123456), "1,23,456");
  EXPECT_EQ(indian_grouping(12345678), "1,23,45,678");
}

TEST(JoinSplitDigits, JoinsRunsOfThreeOrMoreNumericPieces) {
  EXPECT_EQ(join_split_digits("Total due 1 2, 5 0 0"), "Total due 12,500");
  EXPECT_EQ(join_split_digits("Room 1 2"), "Room 1 2");
  EXPECT_EQ(join_split_digits("4 5 , 0 0 0"), "4 5 , 000");  // the lone comma ends the first run
  EXPECT_EQ(join_split_digits("a  b"), "a  b");                // empty pieces kept
}

}  // namespace
}  // namespace quorvel
