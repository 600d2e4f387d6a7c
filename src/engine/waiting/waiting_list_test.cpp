/*
 * Runs the waiting list's writes, removals and listing against a test database, with a fresh
 * fixture for each test and for each row of the sentence table. The first tests look at the
 * answers the writers give, since those decide whether a change is worth announcing. The others
 * check what remains, either through list_waiting or by reading the table directly. The route
 * matters: list_waiting deletes entries whose files are missing, so tests that list create real
 * files under the fixture's home, while the rest use made-up paths such as /h/a.pdf.
 */
#include "engine/waiting/waiting_list.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// The same entry is put again with one field altered at a time, so each answer depends on that
// field alone. Arrival going from 100 to 200 counts as a change, and so does the kind going from
// unsure to failed.
TEST(WaitingList, ChangedMeansNewKindOrArrival) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  WaitingEntry entry{"/h/Downloads/a.pdf", "a.pdf", WaitKind::unsure, "Not enough signals", std::nullopt, std::nullopt, 100};
  EXPECT_TRUE(*put_waiting(db, entry));
  entry.reason = "Low confidence (40%)";
  EXPECT_FALSE(*put_waiting(db, entry));  // same kind and arrival: only the sentence changed
  entry.since = 200;
  EXPECT_TRUE(*put_waiting(db, entry));
  entry.kind = WaitKind::failed;
  EXPECT_TRUE(*put_waiting(db, entry));
  // After removal the identical entry counts as new again, because there is no old row left to
  // compare with.
  ASSERT_TRUE(remove_waiting(db, entry.path).ok());
  EXPECT_TRUE(*put_waiting(db, entry));
}

TEST(WaitingList, SkipSentencesFileByTheirBeginning) {
  struct Case {
    const char* sentence;
    std::optional<WaitKind> kind;
    std::optional<int64_t> until;
  };
  // A fixed arrival keeps the expected ends exact: a duplicate waits until 1,700,086,400, one day
  // later, and an installer until 1,700,003,600, one hour later.
  const int64_t arrived = 1'700'000'000;
  const std::vector<Case> cases = {
      {"Same as the copy in Documents › Invoices — left here for now since it just arrived; set aside after a day",
       WaitKind::duplicate, arrived + 86'400},
      {"Just downloaded — an installer you may still need", WaitKind::installer, arrived + 3'600},
      {"Came back after Quorvel moved it — another app (an updater, for example) needs it here, so it stays",
       WaitKind::came_back, std::nullopt},
      {"Not enough signals to decide where it belongs", WaitKind::unsure, std::nullopt},
      {"Low confidence (41%) — left for review", WaitKind::unsure, std::nullopt},
      {"You asked Quorvel never to move files like this", WaitKind::never, std::nullopt},
      {"Already in the right place", std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    TestDatabase fixture;
    const auto& db = fixture.db();
    const std::string path = fixture.home().write("Downloads/file.bin", "x").string();
    // An older failed entry is already there, so a sentence with a kind must replace it, and the
    // "Already in the right place" sentence must clear it. Failed moves get no protection here,
    // unlike in clear_waiting_for_planned.
    ASSERT_TRUE(put_waiting(db, {path, "file.bin", WaitKind::failed, "older", std::nullopt, std::nullopt, 1}).ok());
    // The copy has to exist, or listing would drop the duplicate. It is passed for every sentence,
    // yet only the duplicate's entry may keep it.
    const std::string other = fixture.home().write("Documents/Invoices/file.bin", "x").string();
    auto announced = file_waiting_from_skip(db, path, "file.bin", c.sentence, other, arrived);
    ASSERT_TRUE(announced.ok()) << announced.error().message;
    // The other kinds answer false even though they replace an entry of a different kind and
    // arrival: only held duplicates are announced.
    EXPECT_EQ(*announced, c.kind == WaitKind::duplicate);
    auto listed = list_waiting(db);
    ASSERT_TRUE(listed.ok());
    if (!c.kind) {
      EXPECT_TRUE(listed->empty());
      continue;
    }
    ASSERT_EQ(listed->size(), 1u);
    const WaitingEntry& entry = listed->front();
    EXPECT_EQ(entry.kind, *c.kind);
    EXPECT_EQ(entry.reason, c.sentence);
    EXPECT_EQ(entry.until, c.until);
    EXPECT_EQ(entry.since, arrived);
    EXPECT_EQ(entry.other.has_value(), c.kind == WaitKind::duplicate);
  }
}

// The repeat with arrival 500 stays quiet, while arrival 900 means the file came in again and is
// announced again.
TEST(WaitingList, AHeldDuplicateIsAnnouncedOncePerArrival) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const std::string sentence = "Same as the copy in Documents — left here for now since it just arrived; set aside after a day";
  EXPECT_TRUE(*file_waiting_from_skip(db, "/h/a.pdf", "a.pdf", sentence, "/h/Documents/a.pdf", 500));
  EXPECT_FALSE(*file_waiting_from_skip(db, "/h/a.pdf", "a.pdf", sentence, "/h/Documents/a.pdf", 500));
  EXPECT_TRUE(*file_waiting_from_skip(db, "/h/a.pdf", "a.pdf", sentence, "/h/Documents/a.pdf", 900));
}

TEST(WaitingList, PlanningClearsEverythingButFailedMoves) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  ASSERT_TRUE(put_waiting(db, {"/h/a", "a", WaitKind::unsure, "Not enough signals", {}, {}, 1}).ok());
  ASSERT_TRUE(put_waiting(db, {"/h/b", "b", WaitKind::failed, "Could not move to /x: Permission denied", {}, {}, 1}).ok());
  ASSERT_TRUE(clear_waiting_for_planned(db, "/h/a").ok());
  ASSERT_TRUE(clear_waiting_for_planned(db, "/h/b").ok());
  // Read straight from the table, because list_waiting would also drop /h/b, whose file does not
  // exist.
  EXPECT_EQ(fixture.texts("SELECT path FROM waiting"), std::vector<std::string>{"/h/b"});
}

TEST(WaitingList, ListingDropsEntriesWhoseFilesAreGone) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const auto& home = fixture.home();
  const std::string kept = home.write("Downloads/setup.deb", "x").string();
  const std::string newest = home.write("Downloads/new.pdf", "x").string();
  const std::string held = home.write("Downloads/copy.pdf", "x").string();
  ASSERT_TRUE(put_waiting(db, {kept, "setup.deb", WaitKind::installer, "Just downloaded — an installer", {}, 4'600, 1'000}).ok());
  ASSERT_TRUE(put_waiting(db, {newest, "new.pdf", WaitKind::unsure, "Not enough signals", {}, {}, 3'000}).ok());
  // This file is present but the copy it duplicates is not, which alone is enough to drop the
  // entry.
  ASSERT_TRUE(put_waiting(db, {held, "copy.pdf", WaitKind::duplicate, "Same as the copy in Docs", home.path("Docs/gone.pdf").string(), 88'400, 2'000}).ok());
  ASSERT_TRUE(put_waiting(db, {home.path("Downloads/deleted.txt").string(), "deleted.txt", WaitKind::never, "You asked", {}, {}, 2'500}).ok());

  auto listed = list_waiting(db);
  ASSERT_TRUE(listed.ok()) << listed.error().message;
  // Of the arrivals 3,000, 2,500, 2,000 and 1,000, the middle two belong to dropped entries, so
  // new.pdf comes before setup.deb.
  ASSERT_EQ(listed->size(), 2u);
  EXPECT_EQ(listed->at(0).path, newest);
  EXPECT_EQ(listed->at(1).path, kept);
  EXPECT_EQ(waiting_entry_to_json(listed->at(1)).dump(),
            R"({"path":")" + kept + R"(","name":"setup.deb","kind":"installer","reason":"Just downloaded — an installer",)"
            R"("other":null,"until":4600,"since":1000})");
  EXPECT_EQ(waiting_entry_to_json({"/p", "p", WaitKind::came_back, "r", "/o", {}, 5})["kind"], "cameBack");
  // The dropped entries must be gone from the table too, not just left out of the answer.
  EXPECT_EQ(fixture.texts("SELECT COUNT(*) FROM waiting"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace quorvel
