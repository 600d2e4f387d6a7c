/*
 * Checks the word functions that build on each other: name_to_words, the whole-word test on its
 * kind of output, the glued-run test on split words, and the compact key made from name_to_words.
 * Expected values are written out in full, so a change to a pattern or to the order of steps shows
 * up here.
 */
#include "util/text/name_words.h"

#include <gtest/gtest.h>

#include "util/text/compact_name_key.h"
#include "util/text/glued_words.h"

namespace quorvel {
namespace {

TEST(NameToWords, SplitsCaseDigitsAndPunctuation) {
  // "ABCDef" stays one word because no lower-case letter stands before a capital. In "Café__Ünïon"
  // the run "é__ü" becomes a single blank and "ï" another, which leaves "caf n on".
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MyInvoice2024Final", "my invoice 2024 final"},
      {"IMG_0042", "img 0042"},
      {"Screen Shot 2020-01-05 at 10.22.31", "screen shot 2020 01 05 at 10 22 31"},
      {"ABCDef", "abcdef"},
      {"AbcDef", "abc def"},
      {"a1b2c", "a 1 b 2 c"},  // needs more than one letter/digit pass
      {"  --Café__Ünïon!! ", "caf n on"},
      {"\u212Aelvin", "kelvin"},  // the Kelvin sign lower-cases to an ASCII k
      {"", ""},
      {"***", ""},
  };
  for (const auto& [in, want] : cases) EXPECT_EQ(name_to_words(in), want) << in;
}

TEST(ContainsWholeWord, MatchesWholeWordsAndAdjacentRuns) {
  EXPECT_TRUE(contains_whole_word("my invoice 2024", "invoice"));
  EXPECT_FALSE(contains_whole_word("my invoice 2024", "voice"));
  EXPECT_FALSE(contains_whole_word("my invoices", "invoice"));
  // The needle's own blank has to match as well, so its words must be adjacent and in order.
  EXPECT_TRUE(contains_whole_word("june pay slip", "pay slip"));
  EXPECT_FALSE(contains_whole_word("june pay slips", "pay slip"));
  EXPECT_TRUE(contains_whole_word("invoice", "invoice"));
  EXPECT_FALSE(contains_whole_word("", "invoice"));
}

TEST(GluedWords, RunsOfWholeWordsSpellATarget) {
  // The blanks at the ends and the double blank must yield no empty pieces, or the start indexes
  // below would shift.
  const auto words = split_words(" my  digital ocean bill ");
  EXPECT_EQ(words, (std::vector<std::string_view>{"my", "digital", "ocean", "bill"}));
  EXPECT_TRUE(glued_run_spells(words, 1, "digitalocean"));
  EXPECT_TRUE(glued_run_spells(words, 3, "bill"));
  EXPECT_FALSE(glued_run_spells(words, 1, "digitaloc"));  // words are never split
  // An empty target is spelled by no run, not by a run of no words.
  EXPECT_FALSE(glued_run_spells(words, 0, ""));
  // A start index equal to the number of words is allowed and finds nothing.
  EXPECT_FALSE(glued_run_spells(words, 4, "bill"));
  EXPECT_TRUE(split_words("").empty());
}

TEST(CompactNameKey, KeepsOnlyLowerCaseLettersAndDigits) {
  EXPECT_EQ(compact_name_key("North Star Ltd"), "northstarltd");
  EXPECT_EQ(compact_name_key("ACME-Corp GmbH"), "acmecorpgmbh");
  // Punctuation leaves no trace, so this key equals the one for the name without the full stop.
  EXPECT_EQ(compact_name_key("North Star Ltd."), "northstarltd");
  EXPECT_EQ(compact_name_key("BluePeak"), "bluepeak");
  EXPECT_EQ(compact_name_key(""), "");
  // A name of punctuation alone has an empty key.
  EXPECT_EQ(compact_name_key("—"), "");
}

}  // namespace
}  // namespace quorvel
