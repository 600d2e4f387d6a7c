// get_status through the bridge: the record's keys, the loose files of watched folders, the move
// counts of today and in total, and the dated documents due.
#include "commands/app_status.h"

#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "support/engine/ledger_rows.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

// Puts settings, ledger rows and dated documents straight into the fixture's state and database,
// so a test fixes what get_status reads without running a scan.
class AppStatusTest : public testing::CommandsTest {
 protected:
  // Replaces the whole list. A failed ASSERT here leaves only this helper, and the calling test
  // goes on.
  void watch(std::vector<std::string> folders) {
    ASSERT_TRUE(fixture.state.update_settings([&](Settings& s) { s.watched = folders; }));
  }
  // Holds the database lock only until it returns, so the get_status call that follows can take
  // it. A value in undone_at makes the action one that was reverted.
  void action(ActionKind kind, int64_t at, std::optional<int64_t> undone_at = std::nullopt) {
    DbGuard db = fixture.state.lock_db();
    testing::ledger_action(*db, NewAction{"s", std::nullopt, kind, "/a/x.pdf", "/b/x.pdf", "Invoice", 1}, at, undone_at);
  }
  // Counts days in steps of 86,400 seconds from the fixture's clock and writes the local date as
  // YYYY-MM-DD; -3 gives the date three days ago. The texts are spliced into the SQL, so they must
  // not hold a single quote.
  void dated(const std::string& kind, const std::string& what, int days_from_today) {
    const std::string date = format_local_time(fixture.clock.now_unix() + days_from_today * 86'400, "%F");
    sql("INSERT INTO deadlines (path, kind, date, what, created) VALUES ('/d/" + what + ".pdf', '" + kind + "', '" +
        date + "', '" + what + "', 1)");
  }
  // The same boundary app_status counts from, so offsets of zero or more fall in today and
  // negative ones before it.
  int64_t today() { return start_of_local_day(fixture.clock.now_unix()); }
};

TEST_F(AppStatusTest, AFreshInstallAnswersEveryKeyInOrder) {
  watch({});
  // Compared as text, which pins the order of the keys as well as their values.
  EXPECT_EQ(call("get_status").dump(),
            R"({"onboarded":false,"paused":false,"mode":"balanced","watched":[],"organizedToday":0,)"
            R"("organizedTotal":0,"pendingReview":0,"pendingCleanup":0,"reclaimableBytes":0,"lastScan":null,)"
            R"("recent":[],"datesOverdue":0,"datesSoon":0,"settingsReset":null})");
}

// Of the six entries, a.pdf, b.docx and link.pdf count. The dot file, the folder and the link
// whose target is missing do not, which makes three.
TEST_F(AppStatusTest, LooseFilesAreVisibleRegularFilesLinksByTheirTarget) {
  home().write("Downloads/a.pdf", "a");
  home().write("Downloads/b.docx", "b");
  home().write("Downloads/.DS_Store", "x");
  std::filesystem::create_directories(home().path("Downloads/Sub"));
  std::filesystem::create_symlink(home().path("Downloads/a.pdf"), home().path("Downloads/link.pdf"));
  std::filesystem::create_symlink(home().path("nowhere.pdf"), home().path("Downloads/dangling.pdf"));
  const std::string downloads = home().path("Downloads").string();
  // One folder that exists, one that is missing, one written with "~" and the root, answered in
  // this order.
  watch({downloads, home().path("Deleted").string(), "~/Downloads", "/"});
  const ordered_json watched = call("get_status")["watched"];
  EXPECT_EQ(watched[0].dump(), R"({"path":")" + downloads + R"(","name":"Downloads","looseFiles":3,"exists":true})");
  EXPECT_EQ(watched[1]["exists"], false);
  EXPECT_EQ(watched[1]["looseFiles"], 0);
  EXPECT_EQ(watched[2]["exists"], false);  // taken as stored, never expanded
  EXPECT_EQ(watched[3]["name"], "/");      // no last component: the text itself
}

// A folder written with a trailing separator is still named by its last component.
TEST_F(AppStatusTest, WatchedFoldersAreNamedByTheirLastComponent) {
  home().write("Downloads/a.pdf", "a");
  const std::string downloads = home().path("Downloads").string();
  const struct {
    std::string stored;
    std::string name;
  } cases[] = {{downloads + "/", "Downloads"}, {downloads + "//", "Downloads"}, {downloads + "/.", "Downloads"},
               {downloads, "Downloads"},       {"/", "/"}};
  std::vector<std::string> folders;
  for (const auto& c : cases) folders.push_back(c.stored);
  watch(folders);
  const ordered_json watched = call("get_status")["watched"];
  ASSERT_EQ(watched.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    // The path comes back exactly as stored, trailing separators included; only the name is
    // tidied.
    EXPECT_EQ(watched[i]["path"], cases[i].stored);
    EXPECT_EQ(watched[i]["name"], cases[i].name) << cases[i].stored;
  }
  EXPECT_EQ(watched[0]["looseFiles"], 1);
}

TEST_F(AppStatusTest, MovesCountedTodayAndInTotalAndTheRecentOnes) {
  // These five lie at 1005 to 1001 seconds before midnight, so they count in the total but not in
  // today's moves.
  for (int i = 0; i < 5; ++i) action(ActionKind::archive, today() - 1005 + i);
  action(ActionKind::move, today() - 10);
  action(ActionKind::move, today());
  action(ActionKind::move_rename, today() + 60);
  // An undone move drops out of both counts but stays in the recent list.
  action(ActionKind::move, today() + 120, today() + 130);  // undone
  action(ActionKind::trash, today() + 180);
  const ordered_json status = call("get_status");
  // Today's two are the move at midnight itself and the rename a minute later; the undone move and
  // the trashed file are left out.
  EXPECT_EQ(status["organizedToday"], 2);
  // Five archived files, the move just before midnight and today's two make eight.
  EXPECT_EQ(status["organizedTotal"], 8);
  ASSERT_EQ(status["recent"].size(), 8u);
  EXPECT_EQ(status["recent"][0]["at"], today() + 120);  // newest first, the undone one included
  EXPECT_EQ(status["recent"][0]["revertedAt"], today() + 130);
  EXPECT_EQ(status["recent"][0].size(), 12u);
  // Nine rows qualify, as the trashed file is not listed: four moves and five archived files. The
  // limit of eight drops the oldest, at 1005 seconds before midnight, so the last one shown is at
  // 1004.
  EXPECT_EQ(status["recent"][7]["at"], today() - 1004);
}

TEST_F(AppStatusTest, PendingProposalsByKindAndTheirSize) {
  add_proposal("org", "a.pdf", ProposalKind::organize);
  const auto clean = add_proposal("clean", "bigger file.zip", ProposalKind::cleanup);
  const auto dup = add_proposal("dup", "c.pdf", ProposalKind::duplicate);
  add_proposal("done", "d.pdf", ProposalKind::cleanup);
  // No longer pending, so neither the cleanup count nor the size below includes it.
  sql("UPDATE proposals SET status = 'done' WHERE id = 'done'");
  const ordered_json status = call("get_status");
  EXPECT_EQ(status["pendingReview"], 1);
  EXPECT_EQ(status["pendingCleanup"], 2);
  // The sum covers the two pending proposals that are not organize; the size of the organize one
  // is not part of it.
  EXPECT_EQ(status["reclaimableBytes"], clean.size + dup.size);
}

TEST_F(AppStatusTest, DatedDocumentsOverdueAndSoonAndALostTableZeroesOnlyThem) {
  dated("due", "Electricity bill", -3);
  dated("expiry", "Passport", -3);
  dated("warranty", "Laptop", 5);
  dated("renewal", "Phone plan", 20);
  add_proposal("org", "a.pdf");
  ordered_json status = call("get_status");
  // Four documents give one overdue and one soon, so the other two are in neither count.
  EXPECT_EQ(status["datesOverdue"], 1);
  EXPECT_EQ(status["datesSoon"], 1);

  // The lookup now fails and app_status puts an empty listing in its place, so the rest of the
  // record is still answered.
  sql("DROP TABLE deadlines");
  status = call("get_status");
  EXPECT_EQ(status["datesOverdue"], 0);
  EXPECT_EQ(status["datesSoon"], 0);
  EXPECT_EQ(status["pendingReview"], 1);
}

TEST_F(AppStatusTest, SettingsFlagsAndLastScanComeFromTheRecord) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) {
    s.onboarded = true;
    s.paused = true;
    s.mode = Mode::Automatic;
    // An optional setting: unset it is answered as null, set it is passed on as the plain number.
    s.lastScan = 1'699'999'000;
  }));
  const ordered_json status = call("get_status");
  EXPECT_EQ(status["onboarded"], true);
  EXPECT_EQ(status["paused"], true);
  EXPECT_EQ(status["mode"], "automatic");
  EXPECT_EQ(status["lastScan"], 1'699'999'000);
}

TEST_F(AppStatusTest, ADatabaseErrorOfTheCountsFailsTheCommand) {
  sql("DROP TABLE actions");
  // The query's own message reaches the caller, recognised here by the name of the lost table.
  EXPECT_NE(error_of("get_status", "{}").find("actions"), std::string::npos);
}

}  // namespace
}  // namespace quorvel
