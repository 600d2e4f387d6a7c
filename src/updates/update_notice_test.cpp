/*
 * Pins the wording of the update notice and the percentages reported during a download. The tests
 * call the functions directly on literal values and share no state.
 */
#include "updates/update_notice.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

TEST(UpdateNoticeTest, BodyStartsWithTheNotesFirstLine) {
  struct Case {
    std::optional<std::string> notes;
    const char* body;
  };
  // In the first case the blank lines are skipped, the spaces trimmed and the three dots dropped
  // before ". " is added, so the sentence ends in one dot.
  const Case cases[] = {
      {"\n   \n  Faster search...  \nSecond line", "Faster search. Click to update — it takes a few seconds."},
      {"Faster search.", "Faster search. Click to update — it takes a few seconds."},
      {std::nullopt, "Click to update — it takes a few seconds."},
      {" \n \n", "Click to update — it takes a few seconds."},
      // A line of only dots still counts as a line: its dots go, the ". " stays.
      {"...", ". Click to update — it takes a few seconds."},
  };
  for (const auto& c : cases) EXPECT_EQ(update_notice_body(c.notes), c.body) << c.notes.value_or("(none)");
  EXPECT_EQ(update_notice_title("1.4.0"), "Quorvel 1.4.0 is available");
}

TEST(UpdateNoticeTest, BlankNotesAreNoneAndOthersStayUntrimmed) {
  EXPECT_EQ(notes_or_none(std::string(" \n  \n")), std::nullopt);
  // Only the blank check ignores spaces; the text handed back keeps them.
  EXPECT_EQ(notes_or_none(std::string("  Fixes  ")), "  Fixes  ");
  EXPECT_EQ(notes_or_none(std::nullopt), std::nullopt);
}

TEST(UpdateNoticeTest, ProgressIsReportedOnlyWithASizeAndNeverAbove100) {
  DownloadProgress sized(1000);
  // Each call adds to a running total: 300, 600, 1000 and then 1500 of 1000 bytes, the last held
  // at 100.
  EXPECT_EQ(sized.add(300), 30);
  EXPECT_EQ(sized.add(300), 60);
  EXPECT_EQ(sized.add(400), 100);
  EXPECT_EQ(sized.add(500), 100);
  DownloadProgress unsized(std::nullopt);
  EXPECT_EQ(unsized.add(300), std::nullopt);
  // A size of zero counts as unknown, since no percentage of it exists.
  DownloadProgress zero(0);
  EXPECT_EQ(zero.add(300), std::nullopt);
}

}  // namespace
}  // namespace quorvel
