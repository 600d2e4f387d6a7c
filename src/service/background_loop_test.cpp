// The background loop's settled-path sweep and timers under a testing::FakeClock, with file times set by
// hand; and the loop with the real organise batch, for what an undo leaves behind.
#include "service/background_loop.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "app/services.h"
#include "engine/run/replan_after_undo_pass.h"
#include "engine/undo/undo.h"
#include "service/organize_batch.h"
#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/test_database.h"
#include "support/test_log.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr int64_t kNow = 1'800'000'000;

class SweepTest : public ::testing::Test {
 protected:
  // A file in Downloads modified `age` seconds ago whose last event was `quiet_ms` ago.
  std::string pending_file(const std::string& relative, int64_t age, int64_t quiet_ms) {
    const fs::path path = home.write(relative, "x");
    const timespec times[2] = {{kNow - age, 0}, {kNow - age, 0}};
    EXPECT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    pending.paths[path.string()] = clock.uptime_ms() - quiet_ms;
    return path.string();
  }

  testing::TempHome home;
  testing::FakeClock clock{kNow, 100'000};
  PendingChanges pending;
};

TEST_F(SweepTest, SettledPathsAreTakenAndTheRestKeptOrDropped) {
  struct Case {
    const char* relative;
    int64_t age;       // seconds since the file's modification
    int64_t quiet_ms;  // since its last event
    const char* outcome;
  };
  const Case cases[] = {
      {"Downloads/settled.pdf", 30, 5'000, "ready"},
      {"Downloads/young.pdf", 19, 5'000, "kept"},         // stabilitySecs is 20
      {"Downloads/busy.pdf", 60, 3'999, "kept"},          // its last event is under 4 s old
      {"Downloads/hour.pdf", 4'000, 3'600'999, "ready"},  // 3,600 whole seconds still pass
      {"Downloads/stale.pdf", 4'000, 3'601'000, "dropped"},
      {"Downloads/future.pdf", -500, 5'000, "kept"},  // a future time counts as 0 s old
      {"Downloads/sub/deep.pdf", 30, 5'000, "dropped"},
      {"Elsewhere/other.pdf", 30, 5'000, "dropped"},
      {"Desktop/slashed.pdf", 30, 5'000, "ready"},  // the watched text ends with "/"
  };
  std::map<std::string, std::string> expected;
  for (const auto& c : cases) expected[pending_file(c.relative, c.age, c.quiet_ms)] = c.outcome;
  const std::string gone = home.path("Downloads/gone.pdf").string();
  pending.paths[gone] = clock.uptime_ms() - 5'000;
  expected[gone] = "dropped";

  const std::vector<std::string> watched = {home.path("Downloads").string(), home.path("Desktop").string() + "/"};
  const auto ready = sweep_settled_paths(pending, watched, 20, clock);
  for (const auto& [path, outcome] : expected) {
    const bool taken = std::find(ready.begin(), ready.end(), path) != ready.end();
    EXPECT_EQ(taken, outcome == std::string("ready")) << path;
    EXPECT_EQ(pending.paths.contains(path), outcome == std::string("kept")) << path;
  }
}

class LoopTest : public ::testing::Test {
 protected:
  LoopTest() : state(std::move(open_database(database.db_path())).value(), Settings{}) {
    set([](Settings& s) { s.onboarded = true; });
  }
  void set(const std::function<void(Settings&)>& change) { ASSERT_TRUE(state.update_settings(change)); }
  LoopJobs jobs() {
    LoopJobs jobs;
    jobs.organize_batch = [this](std::optional<std::vector<std::string>> paths) {
      batches.push_back(paths ? paths->size() : -1);
      if (!paths) during_full_pass();
    };
    jobs.notice_pass = [this] { ++notices; };
    jobs.dates_pass = [this] { ++dates; };
    return jobs;
  }
  std::function<void()> during_full_pass = [] {};

  testing::TestDatabase database;
  AppState state;
  testing::FakeClock clock{kNow, 100'000};
  std::vector<int> batches;  // -1 for a full pass, else the number of paths
  int notices = 0;
  int dates = 0;
};

TEST_F(LoopTest, TimersStartExpiredAndRunOnTheirPeriods) {
  BackgroundLoop loop(state, clock, jobs());
  loop.tick();
  EXPECT_EQ(batches, std::vector<int>{-1});
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(dates, 1);
  clock.advance_ms(1'199'900);  // 1,199.9 s is not yet due
  loop.tick();
  EXPECT_EQ(batches, std::vector<int>{-1});
  clock.advance_ms(100);
  loop.tick();
  EXPECT_EQ(batches, (std::vector<int>{-1, -1}));
  clock.advance(600);
  loop.tick();
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(dates, 2);
}

TEST_F(LoopTest, NothingBeforeOnboardingAndOnlyPassesWhilePaused) {
  set([](Settings& s) { s.onboarded = false; });
  BackgroundLoop loop(state, clock, jobs());
  loop.tick();
  EXPECT_TRUE(batches.empty());
  EXPECT_EQ(notices + dates, 0);
  set([](Settings& s) {
    s.onboarded = true;
    s.paused = true;
  });
  loop.tick();
  EXPECT_TRUE(batches.empty());
  EXPECT_EQ(notices, 1);
  set([](Settings& s) { s.paused = false; });
  loop.tick();
  EXPECT_EQ(batches, std::vector<int>{-1});
}

TEST_F(LoopTest, AFullPassPrunesOnlyWhatCameBeforeIt) {
  const std::string downloads = database.home().path("Downloads").string();
  set([&](Settings& s) {
    s.watched = {downloads};
    s.stabilitySecs = 0;
  });
  state.pending()->paths[downloads + "/old.pdf"] = clock.uptime_ms() - 1;
  during_full_pass = [&] {
    clock.advance_ms(500);
    state.pending()->paths[downloads + "/arrived.pdf"] = clock.uptime_ms();
  };
  BackgroundLoop loop(state, clock, jobs());
  loop.tick();
  EXPECT_EQ(state.pending()->paths.size(), 1u);
  EXPECT_TRUE(state.pending()->paths.contains(downloads + "/arrived.pdf"));

  database.home().write("Downloads/arrived.pdf", "x");
  clock.advance(5);
  loop.tick();
  EXPECT_EQ(batches, (std::vector<int>{-1, 1}));
  EXPECT_TRUE(state.pending()->paths.empty());
}

// A full pass leaves files that have not settled; each is swept once it settles, whether or not an
// event was recorded for it before the pass, and with no event after it.
TEST_F(LoopTest, FilesNotSettledAtAFullPassAreSweptOnceTheySettle) {
  struct Case {
    const char* relative;
    int64_t age;        // seconds since the file's modification, at the full pass
    bool event_before;  // an event was recorded for it before the pass
    bool swept;         // in the sweep's batch once 20 s have passed
  };
  const Case cases[] = {
      {"Downloads/saved-at-start.pdf", 5, true, true},
      {"Downloads/saved-before-the-watch.pdf", 5, false, true},
      {"Downloads/just-written.pdf", 0, false, true},
      {"Downloads/settled.pdf", 30, true, false},  // the full pass saw it settled
      {"Downloads/sub/deep.pdf", 5, false, false},
      {"Elsewhere/outside.pdf", 5, true, false},
  };
  const std::string downloads = database.home().path("Downloads").string();
  set([&](Settings& s) {
    s.watched = {downloads};
    s.stabilitySecs = 20;
  });
  std::vector<std::string> expected;
  for (const auto& c : cases) {
    const fs::path path = database.home().write(c.relative, "x");
    const timespec times[2] = {{kNow - c.age, 0}, {kNow - c.age, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    if (c.event_before) state.pending()->paths[path.string()] = clock.uptime_ms() - 1;
    if (c.swept) expected.push_back(path.string());
  }
  std::vector<std::string> swept;
  LoopJobs recording = jobs();
  recording.organize_batch = [&](std::optional<std::vector<std::string>> paths) {
    if (paths) swept.insert(swept.end(), paths->begin(), paths->end());
  };
  BackgroundLoop loop(state, clock, std::move(recording));
  loop.tick();
  clock.advance(21);
  loop.tick();
  std::sort(swept.begin(), swept.end());
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(swept, expected);
  EXPECT_TRUE(state.pending()->paths.empty());
}

TEST_F(LoopTest, APassThatThrowsIsLoggedAndTheNextTicksStillRun) {
  testing::use_test_log();
  const std::string downloads = database.home().path("Downloads").string();
  set([&](Settings& s) {
    s.watched = {downloads};
    s.stabilitySecs = 0;
  });
  LoopJobs throwing = jobs();
  throwing.notice_pass = [this] {
    ++notices;
    throw std::runtime_error("notice pass broke");
  };
  throwing.organize_batch = [this](std::optional<std::vector<std::string>> paths) {
    batches.push_back(paths ? paths->size() : -1);
    throw std::runtime_error("organize batch broke");
  };
  BackgroundLoop loop(state, clock, std::move(throwing));
  loop.tick();
  EXPECT_EQ(notices, 1);
  EXPECT_EQ(dates, 1);  // the pass after the failed one still ran in the same tick
  EXPECT_EQ(batches, std::vector<int>{-1});

  database.home().write("Downloads/new.pdf", "x");
  state.pending()->paths[downloads + "/new.pdf"] = clock.uptime_ms();
  clock.advance(5);
  loop.tick();
  EXPECT_EQ(batches, (std::vector<int>{-1, 1}));  // the sweep's batch after a failed full pass
  clock.advance(1'800);
  loop.tick();
  EXPECT_EQ(batches, (std::vector<int>{-1, 1, -1}));
  EXPECT_EQ(notices, 2);
  EXPECT_EQ(dates, 2);
  EXPECT_EQ(testing::test_log_lines_with("organize batch broke").size(), 3u);
  EXPECT_EQ(testing::test_log_lines_with("notice pass broke").size(), 2u);
}

TEST(LoopAfterUndo, AFilePutBackByUndoAllStaysInReviewThroughTheFullPassTwentyMinutesLater) {
  testing::AppFixture fixture;
  fixture.set_onboarded(true);
  set_services(Services{});
  // Real time: the organise run compares it with the files' real birth times.
  const int64_t start = Clock::system().now_unix() + 10;
  fixture.clock.set(start);
  const fs::path invoice = fixture.database.home().write(
      "Downloads/invoice-northwind.txt",
      "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nInvoice date: 12 March 2024\nBill To:\n"
      "Jane Doe\n12 Elm Street\nDescription: Consulting services\nTotal due: EUR 480.00\n");
  const timespec settled[2] = {{start - 7200, 0}, {start - 7200, 0}};
  ASSERT_EQ(::utimensat(AT_FDCWD, invoice.c_str(), settled, 0), 0);

  ModelClient model(fixture.clock);
  BackgroundJobs background(model);
  background.ai_hints_running = true;  // the slow jobs a full pass starts are not looked at here
  background.dated_docs_running = true;
  LoopJobs jobs;
  jobs.organize_batch = [&](std::optional<std::vector<std::string>> paths) {
    run_organize_batch(fixture.app, fixture.clock, std::move(paths), background);
  };
  BackgroundLoop loop(fixture.state, fixture.clock, std::move(jobs));
  loop.tick();
  ASSERT_FALSE(fs::exists(invoice)) << "the first full pass should have filed the invoice";

  const UndoContext context{fixture.app.home, replan_with_organize_pass, [] {}, {Trash::system(), fixture.clock, PlaceRoots{fixture.app.home}}};
  auto undone = undo_all(fixture.state, context);
  ASSERT_TRUE(undone.ok()) << undone.error().message;
  ASSERT_TRUE(fs::exists(invoice));
  fixture.state.pending()->paths[invoice.string()] = fixture.clock.uptime_ms();  // as the watcher saw it come back

  fixture.clock.advance(30);
  loop.tick();  // the settled file's batch
  EXPECT_TRUE(fs::exists(invoice));
  fixture.clock.advance(1'200);
  loop.tick();  // the next full pass, more than twenty minutes after the undo
  EXPECT_TRUE(fs::exists(invoice));
  const std::string waiting = invoice.string() + R"( ["You undid this earlier — Quorvel won't move it again on its own")";
  const auto pending = fixture.database.texts("SELECT src || ' ' || reasons FROM proposals WHERE status = 'pending'");
  EXPECT_EQ(std::ranges::count_if(pending, [&](const std::string& row) { return row.starts_with(waiting); }), 1)
      << ::testing::PrintToString(pending);
}

}  // namespace
}  // namespace quorvel
