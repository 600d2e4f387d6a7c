// The notice pass over an application fixture with a recorded send_notice: paused reminders,
// unreachable watched folders and the one nudge a pass may make, moved through time by the
// fixture's clock.
#include "service/notice_pass.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/app_state.h"
#include "app/db/markers.h"
#include "service/notice_pass_texts.h"
#include "support/app_fixture.h"
#include "support/engine/ledger_rows.h"
#include "support/service/recorded_notices.h"
#include "support/scoped_time_zone.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using Sent = std::vector<std::string>;

constexpr int64_t kHour = 3'600;
constexpr int64_t kStart = 1'700'000'000;  // November 2023: no tax nudge

// Expected notices are written as title, body and click action joined by bars, so a changed action
// fails a test just as a changed wording does.
const char* const kPausedADay =
    "Quorvel is still paused | It's been a day — new files aren't being organized. Click to resume. | resume";
const char* const kOneReview =
    "A file is waiting for you in Review | Quorvel wasn't sure enough to move them on its own. Click to have a "
    "look. | navigate review";

// Each test starts with an onboarded user whose one watched folder exists, so folder notices
// appear only where a test changes the watched list.
class NoticePass : public ::testing::Test {
 protected:
  NoticePass() {
    fixture.set_onboarded(true);
    fs::create_directories(path("Downloads"));
    change([](Settings& s) { s.watched = {"~/Downloads"}; });
  }

  fs::path path(std::string_view relative) const { return fixture.database.home().path(relative); }
  void change(const std::function<void(Settings&)>& edit) { ASSERT_TRUE(fixture.state.update_settings(edit)); }
  // The offset counts from kStart, not from the previous pass. The result holds what was posted
  // since the last call, so each expectation covers one pass.
  Sent pass_at(int64_t seconds_after_start) {
    fixture.clock.set(kStart + seconds_after_start);
    run_notice_pass(fixture.app, fixture.clock);
    return notices.take();
  }
  // A failed read and a missing key both come back as nullopt.
  std::optional<std::string> marker(std::string_view key) const {
    auto value = settings_value(fixture.database.db(), key);
    return value ? *value : std::nullopt;
  }
  // The id also serves as the name and the end of the source path, so distinct ids give distinct
  // rows. The source file itself is not created on disk.
  void proposal(const std::string& id, const char* kind, int64_t size, int64_t created_at) const {
    ASSERT_TRUE(fixture.database.db()
                    .execute("INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, "
                             "confidence, status, size, created_at, pref_key) VALUES (?1, ?2, '/h/' || ?1, ?1, '/d', "
                             "'Other', 'pdf', '[]', 60, 'pending', ?3, ?4, 'k')",
                             id, kind, size, created_at)
                    .ok());
  }

  // Must stay above `fixture`, which is constructed from it: members are built in declaration
  // order and destroyed in reverse.
  testing::RecordedNotices notices;
  testing::AppFixture fixture{notices};
};

TEST_F(NoticePass, PausedRemindersAfterADayAndThreeDaysOfOnePause) {
  change([](Settings& s) { s.paused = true; });
  struct Step {
    int64_t hours;
    bool paused;
    Sent sent;
  };
  // Hours run from kStart across both pauses. The second pause is first seen at 202, so 227 is 25
  // hours into it and earns the one-day reminder; measured from 0 it would already be past three
  // days.
  const Step steps[] = {
      {0, true, {}},  // the first pass that sees the pause starts its clock
      {25, true, {kPausedADay}},
      {47, true, {}},
      {72, true,
       {"Quorvel is still paused | It's been 3 days — new files aren't being organized. Click to resume. | resume"}},
      {200, true, {}},  // nothing after the second reminder
      {201, false, {}},  // resuming forgets the pause
      {202, true, {}},
      {227, true, {kPausedADay}},  // a new pause starts again
  };
  for (const Step& step : steps) {
    change([&](Settings& s) { s.paused = step.paused; });
    EXPECT_EQ(pass_at(step.hours * kHour), step.sent) << step.hours << " h";
    if (!step.paused) {
      EXPECT_EQ(marker("paused_since"), std::nullopt);
      EXPECT_EQ(marker("paused_notices"), std::nullopt);
    }
  }
}

// Follows one timeline in which the paused reminder and the review nudge compete for a single
// slot. Nudges go out at 0, 25, 45, 73 and 93 hours, and the passes in between show which waiting
// time holds one back.
TEST_F(NoticePass, OneNudgeInTwentyHoursAndThePausedReminderFirst) {
  // Two days old at the first pass, so it is already past the one-day age that Review files need
  // before they count.
  proposal("p1", "organize", 10, kStart - 2 * 86'400);
  change([](Settings& s) { s.paused = true; });
  EXPECT_EQ(pass_at(0), Sent{kOneReview});
  EXPECT_EQ(pass_at(25 * kHour), Sent{kPausedADay});  // the review is due again, the reminder wins
  EXPECT_EQ(pass_at(45 * kHour - 1), Sent{});        // 20 hours after the last nudge, less a second
  EXPECT_EQ(pass_at(45 * kHour), Sent{kOneReview});
  proposal("p2", "organize", 10, kStart);
  // Created at 80 hours, it is 13 hours old at the 93-hour pass. That pass therefore counts p1 and
  // p2 only and says 2 files.
  proposal("p3", "organize", 10, kStart + 80 * kHour);  // less than a day old: not counted yet
  // The last review nudge went out at 45 hours, so only 23 hours have passed, although the 20-hour
  // gap between nudges is over.
  EXPECT_EQ(pass_at(68 * kHour), Sent{});  // a day has not passed since the last review nudge
  // The review nudge is due as well, 28 hours after its last one, so this shows the order of
  // choice and not just the timing.
  const Sent later = pass_at(73 * kHour);  // the three-day reminder takes the slot
  ASSERT_EQ(later.size(), 1u);
  EXPECT_TRUE(later[0].starts_with("Quorvel is still paused | It's been 3 days")) << later[0];
  // Exactly 20 hours after the reminder at 73, which used the slot, and 48 hours after the last
  // review nudge.
  EXPECT_EQ(pass_at(93 * kHour),
            Sent{"2 files are waiting for you in Review | Quorvel wasn't sure enough to move them on its own. Click to "
                 "have a look. | navigate review"});
}

TEST_F(NoticePass, WithoutMoveNoticesNothingIsPostedButThePauseLevelIsKept) {
  proposal("p1", "organize", 10, kStart - 2 * 86'400);
  change([](Settings& s) {
    s.paused = true;
    s.notifyMoves = false;
    // This folder is not created, so a folder check would store it as failing; the missing
    // folder_notices marker below shows that the check did not run.
    s.watched = {"~/Gone"};
  });
  EXPECT_EQ(pass_at(0), Sent{});
  EXPECT_EQ(pass_at(25 * kHour), Sent{});
  // The level is used up even though nothing was posted: turning notices on later in the same
  // pause would not bring the one-day reminder back.
  EXPECT_EQ(marker("paused_notices"), "1");
  EXPECT_EQ(marker("folder_notices"), std::nullopt);
  EXPECT_EQ(marker("nudge_last"), std::nullopt);
  // Move notices are switched on again so that onboarding alone can explain the silence; a Review
  // file is still waiting.
  change([](Settings& s) { s.onboarded = false; s.notifyMoves = true; });
  EXPECT_EQ(pass_at(26 * kHour), Sent{});  // before onboarding the pass does nothing at all
}

TEST_F(NoticePass, UnreachableFoldersAreAnnouncedOnceUntilTheyCameBack) {
  const std::string gone_because =
      "It's not there any more (renamed, moved, or on a drive that isn't connected), so new files there aren't "
      "organized. Click to check your folders. | preferences general";
  // The trailing slash of the last entry is kept in the stored marker but not in the name shown to
  // the user.
  change([](Settings& s) { s.watched = {"~/Downloads", "~/Scans", "~/Inbox/"}; });
  EXPECT_EQ(pass_at(0), Sent{"Quorvel can't reach 2 of your folders | Scans, Inbox — new files there aren't "
                             "organized. Click to check your folders. | preferences general"});
  EXPECT_EQ(marker("folder_notices"), R"(["~/Scans","~/Inbox/"])");
  EXPECT_EQ(pass_at(1'800), Sent{});  // still unreachable: said once
  fs::create_directories(path("Scans"));
  // Inbox still fails but is already in the marker, and Scans lists again, so there is nothing new
  // to say.
  EXPECT_EQ(pass_at(3'600), Sent{});
  EXPECT_EQ(marker("folder_notices"), R"(["~/Inbox/"])");
  fs::remove(path("Scans"));
  // The previous pass took Scans off the list, so its second loss is news. Inbox has failed
  // throughout and is left out of the notice.
  EXPECT_EQ(pass_at(5'400), Sent{"Quorvel can't reach “Scans” | " + gone_because});
  // A watched text that names a file is there but cannot be listed.
  fixture.database.home().write("notes.txt", "x");
  change([](Settings& s) { s.watched = {"~/notes.txt"}; });
  // The listing fails but stat succeeds for a plain file, which selects the wording for a folder
  // that is there but cannot be read.
  EXPECT_EQ(pass_at(7'200), Sent{"Quorvel can't reach “notes.txt” | This computer isn't letting Quorvel read it, so new "
                                 "files there aren't organized. Click to check your folders. | preferences general"});
  change([](Settings& s) { s.watched = {"~/Downloads"}; });
  // The new list no longer names the failing text, so the marker is rewritten as an empty array;
  // the key itself stays.
  EXPECT_EQ(pass_at(9'000), Sent{});
  EXPECT_EQ(marker("folder_notices"), "[]");
}

TEST_F(NoticePass, CleanUpNudgeCountsPendingSetAsidesOlderThanADay) {
  proposal("c1", "cleanup", 500'000'000, kStart - 2 * 86'400);
  proposal("d1", "duplicate", 400'000'000, kStart - 86'400);
  // At the second pass, 1,800 seconds in, this row is 86,399 seconds old, one second short of a
  // day. Counting it would add 5 GB to the expected total.
  proposal("c2", "cleanup", 5'000'000'000, kStart - 86'399 + 1'800);  // not a day old yet
  // Dated 40 days ahead, past the last pass at 25 days, so it does not raise a review nudge here
  // either.
  proposal("o1", "organize", 5'000'000'000, kStart + 86'400 * 40);  // not set aside: Review's business
  EXPECT_EQ(pass_at(0), Sent{});  // 0.9 GB
  proposal("d2", "duplicate", 360'000'000, kStart - 86'400);
  // 500 + 400 + 360 million bytes make 1.26 GB, which is shown rounded as 1.3 GB.
  EXPECT_EQ(pass_at(1'800), Sent{"1.3 GB to clean up | Duplicates and old downloads Quorvel can set aside in its "
                                 "Archive. Nothing is deleted. Click to look through them. | navigate cleanup"});
  // By now c2 is old enough to count, so the total is well above the earlier one and only the
  // 30-day gap keeps the nudge back.
  EXPECT_EQ(pass_at(25 * 86'400), Sent{});  // 30 days between clean-up nudges
}

TEST_F(NoticePass, ArchiveNudgeCountsOnlyWhatStillLiesInsideTheArchive) {
  // The name holds the two SQL LIKE wildcards, so a prefix search that did not treat them as plain
  // letters would also match the folder with "and more" in its name.
  change([](Settings& s) { s.archiveDir = "~/Documents/Old 100%_Archive"; });
  const int64_t old = kStart - 91 * 86'400;
  // Adds an archive action to the ledger. With `on_disk` false only the path is built and no file
  // is written; with `undone` true the action carries kStart as the time it was undone.
  const auto action = [&](const std::string& relative, int64_t size, int64_t at, bool on_disk = true,
                          bool undone = false) {
    const fs::path dst = on_disk ? fixture.database.home().write(relative, "x") : path(relative);
    testing::ledger_action(fixture.database.db(),
                           NewAction{"s", std::nullopt, ActionKind::archive, "/h/src", dst.string(), "Other", size}, at,
                           undone ? std::optional<int64_t>(kStart) : std::nullopt);
  };
  // The only row that counts at the first pass. Its 0.7 GB brings no nudge, but any one of the 0.9
  // GB decoys below would lift the total to 1.6 GB and show up as a notice.
  action("Documents/Old 100%_Archive/2023-08/a.zip", 700'000'000, old);
  action("Documents/Old 100%_Archive old/b.zip", 900'000'000, old);       // a sibling folder
  action("Documents/Old 100 and more Archive/c.zip", 900'000'000, old);   // "%" and "_" are letters here
  action("Documents/old 100%_archive/d.zip", 900'000'000, old);           // another letter case
  action("Documents/Old 100%_Archive/2023-08/e.zip", 900'000'000, old, false);        // gone since
  action("Documents/Old 100%_Archive/2023-08/f.zip", 900'000'000, old, true, true);   // undone
  action("Documents/Old 100%_Archive/2023-10/g.zip", 900'000'000, kStart - 89 * 86'400);  // not 90 days old
  EXPECT_EQ(pass_at(0), Sent{});
  // Brings the counted total to 700 + 560 million bytes, 1.26 GB, which is enough for the nudge.
  action("Documents/Old 100%_Archive/2023-07/h.zip", 560'000'000, old);
  EXPECT_EQ(pass_at(1'800),
            Sent{"Quorvel Archive holds 1.3 GB set aside over 3 months ago | Quorvel never deletes anything, so the "
                 "Archive only grows. Have a look and empty what you don't need. Click to open it. | reveal " +
                 path("Documents/Old 100%_Archive").string()});
}

TEST_F(NoticePass, TaxNudgeFromAprilToJulyOncePerYear) {
  const testing::ScopedTimeZone utc("UTC");
  // Both the date in the name and the modified time, 15 June 2025, fall between April 2025 and
  // March 2026, the year the nudge names.
  const fs::path invoice = fixture.database.home().write("Downloads/Invoice 2025-06-01.pdf", "Tax invoice");
  ASSERT_TRUE(fixture.database.db()
                  .execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                           "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', 1, 1750000000, 'Tax invoice', 1)",
                           invoice.string(), invoice.filename().string())
                  .ok());
  const int64_t march_2027 = 1'804'000'000 - kStart;  // the same financial year is the last one, but not in season
  // Runs first although it is the later date: the clock is set back to May 2026 afterwards, and a
  // silent pass leaves no tax marker to block that one.
  EXPECT_EQ(pass_at(march_2027), Sent{});
  const int64_t may_2026 = 1'780'000'000 - kStart;
  EXPECT_EQ(pass_at(may_2026),
            Sent{"Your tax pack for FY 2025-26 is ready | 1 invoice, statements and receipts from that year, ready to "
                 "zip for your accountant. Click to see them. | navigate taxes"});
  EXPECT_EQ(marker("nudge_tax"), "FY 2025-26 (Apr 2025 – Mar 2026)");
  // It is 27 June 2026, still in season and far beyond the 20-hour gap, so the stored label is
  // what stops a repeat.
  EXPECT_EQ(pass_at(may_2026 + 30 * 86'400), Sent{});  // the same label is never offered twice
}

TEST(NoticePassTexts, SizesAndFolderNames) {
  // Megabytes are cut down, so 999'999'999 bytes do not become 1000 MB, while gigabytes are
  // rounded to one decimal: 1.26 gives 1.3 and 12.34 gives 12.3.
  const std::pair<int64_t, const char*> sizes[] = {
      {0, "1 MB"},  // never below 1 MB
      {1'999'999, "1 MB"},
      {999'999'999, "999 MB"},
      {1'000'000'000, "1.0 GB"},
      {1'260'000'000, "1.3 GB"},  // powers of 1,000
      {12'340'000'000, "12.3 GB"},
  };
  for (const auto& [bytes, text] : sizes) EXPECT_EQ(size_text(bytes), text) << bytes;
  const fs::path home = "/home/ann";
  EXPECT_EQ(folder_display_name("~/Downloads", home), "Downloads");
  // The tilde is expanded before the last component is taken, so the home folder shows under its
  // own name.
  EXPECT_EQ(folder_display_name("~", home), "ann");
  EXPECT_EQ(folder_display_name("/media/usb/Scans/", home), "Scans");
  EXPECT_EQ(folder_display_name("/", home), "/");  // no last component: the text as stored
}

}  // namespace
}  // namespace quorvel
