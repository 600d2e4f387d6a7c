#include "util/regex.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(Regex, SearchesAnywhereUnlessAnchored) {
  EXPECT_TRUE(Regex("inv").search("my invoice"));
  EXPECT_FALSE(Regex("^inv").search("my invoice"));
  EXPECT_TRUE(Regex("(?i)INVOICE").search("my invoice"));
}

TEST(Regex, ClassesAndWordBoundariesAreUnicode) {
  // Without UCP, \w would not match é and \b would sit inside "café".
  EXPECT_FALSE(Regex(R"(caf\b)").search("café"));
  EXPECT_TRUE(Regex(R"(^\w+$)").search("café"));
  EXPECT_TRUE(Regex(R"(^\d$)").search("٣"));  // Arabic-Indic digit three
  EXPECT_TRUE(Regex(R"(a\sb)").search("a\u00A0b"));
}

TEST(Regex, CapturesByIndexWithUnsetGroups) {
  const auto m = Regex(R"((\d+)|([a-z]+))").find("--42");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->start(), 2u);
  EXPECT_EQ(m->end(), 4u);
  EXPECT_EQ(m->group(1), "42");
  EXPECT_TRUE(m->has(1));
  EXPECT_FALSE(m->has(2));
  EXPECT_EQ(m->group(2), "");
  EXPECT_EQ(m->group(7), "");
}

TEST(Regex, NamesGroupsByTheirNumbers) {
  const Regex amount(R"((?i)(?:(?P<c1>rs|inr)\s*)?(x)?(?<num>\d+))");
  EXPECT_EQ(amount.group_number("c1"), 1u);
  EXPECT_EQ(amount.group_number("num"), 3u);  // the unnamed group still counts
  const auto m = amount.find("total INR 250");
  ASSERT_TRUE(m);
  EXPECT_EQ(m->group(amount.group_number("c1")), "INR");
  EXPECT_EQ(m->group(amount.group_number("num")), "250");
}

TEST(RegexDeathTest, UnknownGroupNameStopsTheProcess) {
  EXPECT_DEATH(Regex("(?P<a>x)").group_number("b"), "no group named b");
}

TEST(Regex, FindStartsAtOffsetButSeesTextBefore) {
  const Regex word(R"(\bab)");
  EXPECT_FALSE(word.find("xab", 1));  // the x before the offset still denies the boundary
  EXPECT_EQ(word.find("ab ab", 1)->start(), 3u);
}

// Finding from the end of each match sees every match find_all sees, in any script, whatever
// other pattern ran in between on this thread.
TEST(Regex, FindFromEachMatchEndSeesTheNextMatch) {
  const Regex word("[\\p{L}\\p{N}]+");
  const Regex other("(\\d+)(x)?(y)?(z)?");
  for (std::string_view subject : {"fy2025 q1 draft", "Clients/2025.Q1", "Über Reisen 2024", "株式会社 テスト v2",
                                   "  leading blanks  ", "a"}) {
    std::vector<std::string> stepped;
    for (auto m = word.find(subject); m; m = word.find(subject, m->end())) {
      stepped.emplace_back(m->group(0));
      EXPECT_TRUE(other.search("12x"));  // grows this thread's match data between finds
    }
    std::vector<std::string> all;
    for (const auto& m : word.find_all(subject)) all.emplace_back(m.group(0));
    EXPECT_EQ(stepped, all) << subject;
  }
}

TEST(Regex, IteratesAllMatchesAndStepsOverEmptyMatchesByCharacter) {
  const Regex digits(R"(\d+)");
  std::vector<std::string> found;
  for (const auto& m : digits.find_all("a1 b22 c333")) found.emplace_back(m.group(0));
  EXPECT_EQ(found, (std::vector<std::string>{"1", "22", "333"}));
  EXPECT_EQ(digits.count("no digits"), 0u);

  // An empty pattern matches between characters; multi-byte characters are never split.
  std::vector<size_t> starts;
  Regex("").for_each("é€", [&](const RegexMatch& m) {
    starts.push_back(m.start());
    return true;
  });
  EXPECT_EQ(starts, (std::vector<size_t>{0, 2, 5}));

  int visits = 0;
  digits.for_each("1 2 3", [&](const RegexMatch&) { return ++visits < 2; });
  EXPECT_EQ(visits, 2);
}

TEST(Regex, ReplacesWithGroupsAndUnsetGroupsAsEmpty) {
  EXPECT_EQ(Regex("([a-z])([A-Z])").replace_all("myInvoiceFinal", "$1 $2"), "my Invoice Final");
  EXPECT_EQ(Regex(R"(([a-z])(\d)|(\d)([a-z]))").replace_all("a1 2b", "$1$3 $2$4"), "a 1 2 b");
  EXPECT_EQ(Regex("x*").replace_all("ab", "-"), "-a-b-");
  const std::string long_text(5000, 'a');
  EXPECT_EQ(Regex("a").replace_all(long_text, "bb"), std::string(10000, 'b'));
}

TEST(Regex, InvalidSubjectOrRunawaySearchIsNoMatch) {
  EXPECT_FALSE(Regex("a").search("a\xFF"));
  EXPECT_EQ(Regex("a").replace_all("a\xFF", "b"), "a\xFF");
  // Catastrophic backtracking stops at the match limit instead of hanging.
  EXPECT_FALSE(Regex("^(a+)+$").search(std::string(40, 'a') + "!"));
}

TEST(RegexDeathTest, PatternThatDoesNotCompileStopsTheProcess) {
  EXPECT_DEATH(Regex("(unclosed"), "does not compile");
}

}  // namespace
}  // namespace quorvel
