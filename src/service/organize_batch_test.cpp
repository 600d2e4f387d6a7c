// The organise batch: the failed-moves notice texts, and a batch over an application fixture with
// the notices and the tray refresh recorded.
#include "service/organize_batch.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/patience.h"
#include "support/service/recorded_notices.h"

namespace quorvel {
namespace {

// The reason ends in three stops and the notice in one, as the text adds its own. The second case
// lists the same failure twice and still counts 3: failures are counted as they come, without
// merging equal ones.
TEST(FailedMovesNotice, OneOrSeveralFailures) {
  const NameReason disk{"scan.pdf", "The disk is full..."};
  const NameReason other{"b.pdf", "Gone"};
  struct Case {
    std::vector<NameReason> failures;
    const char* title;
    const char* body;
  };
  const Case cases[] = {
      {{disk}, "Couldn't move “scan.pdf”", "The disk is full. Click to see it."},
      {{disk, other, other}, "Couldn't move 3 files", "“scan.pdf”: The disk is full. Click to see them all."},
  };
  for (const auto& c : cases) {
    const BatchNotice notice = failed_moves_notice(c.failures);
    EXPECT_EQ(notice.title, c.title);
    EXPECT_EQ(notice.body, c.body);
  }
}

// The clock moves only by advance(), so each refusal has one cause: no failures, then the gap,
// then the setting.
TEST(FailedMovesNotice, AtMostOneADayAndOnlyWithMoveNotices) {
  testing::AppFixture fixture;
  testing::FakeClock clock(1'800'000'000);
  const std::vector<NameReason> failures{{"a.pdf", "Gone."}};
  // An empty list must not stamp the marker, or the next call, at the same second, would be
  // refused.
  EXPECT_FALSE(take_failed_moves_notice(fixture.state, {}, clock).has_value());
  EXPECT_TRUE(take_failed_moves_notice(fixture.state, failures, clock).has_value());
  // One second short of the day. This refusal must not move the marker either, or the last call,
  // 86,400 s after the first notice, would come too early.
  clock.advance(86'399);
  EXPECT_FALSE(take_failed_moves_notice(fixture.state, failures, clock).has_value());
  clock.advance(1);
  // The gap is now over, so only the setting can refuse. Turning it back on within the same second
  // yields the notice, which shows that the refusal left the marker as it was.
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.notifyMoves = false; }));
  EXPECT_FALSE(take_failed_moves_notice(fixture.state, failures, clock).has_value());
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.notifyMoves = true; }));
  EXPECT_TRUE(take_failed_moves_notice(fixture.state, failures, clock).has_value());
}

TEST(OrganizeBatch, AFinishedRunStampsTheLastRunAndRefreshesTheTray) {
  // Declared before the fixture, which is built with it, so it also outlives the fixture.
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  fixture.set_onboarded(true);
  // The folder exists but is empty, so the run succeeds with nothing to move and nothing to
  // announce.
  std::filesystem::create_directories(fixture.database.home().path("Downloads"));
  ASSERT_TRUE(fixture.shell.create_tray(TrayConfig{}));
  int refreshed = 0;
  // Set after create_tray, so that the count covers the menus set from here on.
  fixture.shell.on_tray_menu_set([&] { ++refreshed; });
  testing::FakeClock clock(1'800'000'000);
  ModelClient model(clock);
  BackgroundJobs jobs(model);
  jobs.ai_hints_running = true;  // still running from an earlier pass: not started again
  run_organize_batch(fixture.app, clock, std::nullopt, jobs);
  EXPECT_EQ(fixture.state.current_settings().lastScan, 1'800'000'000);
  EXPECT_EQ(refreshed, 1);
  EXPECT_TRUE(notices.take().empty());  // nothing moved, nothing failed
  // The full pass started the dated-documents scan, which clears its flag when it ends.
  EXPECT_TRUE(testing::wait_until([&] { return !jobs.dated_docs_running; }))
      << "the dated-documents scan was still running after a minute";
  EXPECT_TRUE(jobs.ai_hints_running);
}

// A list, even of one path, isn't a full pass, so run_organize_batch skips start_background_jobs
// and both flags keep their initial false.
TEST(OrganizeBatch, ASettledPathBatchStartsNoBackgroundJob) {
  testing::AppFixture fixture;
  fixture.set_onboarded(true);
  const auto file = fixture.database.home().write("Downloads/notes.txt", "Some notes.");
  set_services(Services{});
  testing::FakeClock clock(1'800'000'000);
  ModelClient model(clock);
  BackgroundJobs jobs(model);
  run_organize_batch(fixture.app, clock, std::vector<std::string>{file.string()}, jobs);
  EXPECT_FALSE(jobs.ai_hints_running);
  EXPECT_FALSE(jobs.dated_docs_running);
}

// Recognition depends on autoInstitutions, not on notifyMoves. The test never sets
// autoInstitutions, so it relies on the fixture's settings having it on.
TEST(OrganizeBatch, RecognisedInstitutionsGetFoldersWithOrWithoutMoveNotices) {
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
  ASSERT_TRUE(fixture.shell.create_tray(TrayConfig{}));
  int refreshed = 0;
  fixture.shell.on_tray_menu_set([&] { ++refreshed; });
  fixture.set_onboarded(true);
  ASSERT_TRUE(fixture.state.update_settings([](Settings& s) { s.notifyMoves = false; }));
  // The rows go straight into the files table with their text, so recognition has something to
  // read without an indexing run first.
  for (const char* name : {"Documents/Bank/e1.txt", "Documents/Bank/e2.txt"}) {
    const auto file = fixture.database.home().write(name, "Account statement\nState Bank of India");
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'txt', 'document', 'Statement', 1, 1, ?3, 1)",
                             file.string(), file.filename().string(), "Account statement\nState Bank of India")
                    .ok());
  }
  testing::FakeClock clock(1'800'000'000);
  ModelClient model(clock);
  BackgroundJobs jobs(model);
  // The path handed to the batch names no bank: the company must come from the two rows above.
  const auto file = fixture.database.home().write("Downloads/notes.txt", "Some notes.");
  run_organize_batch(fixture.app, clock, std::vector<std::string>{file.string()}, jobs);
  // Two files name the bank, yet one company row is expected. Joining name, kind and path into one
  // string checks all three at once.
  EXPECT_EQ(fixture.database.texts("SELECT name || ' ' || kind || ' ' || path FROM companies"),
            std::vector<std::string>{"State Bank bank " +
                                     fixture.database.home().path("Documents/Finance/Banks/State Bank").string()});
  EXPECT_TRUE(notices.take().empty());
  // The tray is refreshed once at the end of the batch, also when a company was found.
  EXPECT_EQ(refreshed, 1);
}

}  // namespace
}  // namespace quorvel
