// TrayTest: an application over fakes whose tray icon can be made, with its refreshes (menus set on
// it) counted, a fixed time zone and today's date, and seeding helpers for dated documents, pending
// proposals and recorded moves. Used only by the tray tests.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/events/events.h"
#include "engine/ledger/ledger.h"
#include "lifeadmin/iso_date.h"
#include "service/tray_menu.h"
#include "support/app_fixture.h"
#include "support/fake_clock.h"
#include "support/scoped_time_zone.h"

namespace quorvel::testing {

class TrayTest : public ::testing::Test {
 protected:
  TrayTest() {
    fixture.shell.on_tray_menu_set([this] { ++refreshes; });
  }
  ~TrayTest() override { set_event_sink(nullptr); }

  void create_tray() {
    TrayConfig tray;
    tray.id = "main";
    tray.tooltip = "Quorvel";
    ASSERT_TRUE(fixture.shell.create_tray(std::move(tray)));
  }
  const TempHome& home() const { return fixture.database.home(); }
  std::string home_path(std::string_view relative) const { return home().path(relative).string(); }

  // A dated document `days` from today (negative: passed); answers its id.
  int64_t add_date(const std::string& kind, int days, const std::string& what,
                   std::optional<std::string> amount = std::nullopt) {
    const CalendarDate today = local_today(fixture.clock);
    const std::string date = format_iso_date(CalendarDate{std::chrono::sys_days(today) + std::chrono::days(days)});
    DbGuard db = fixture.state.lock_db();
    EXPECT_TRUE(db->execute("INSERT INTO deadlines (path, kind, date, what, amount, created) VALUES (?1, ?2, ?3, ?4, "
                            "?5, 1)",
                            home_path("Documents/" + what + ".pdf"), kind, date, what, amount));
    return db->last_insert_rowid();
  }

  // A pending proposal of the kind ("organize", "cleanup", "duplicate").
  void add_pending(const std::string& kind) {
    const std::string id = "p" + std::to_string(++proposals_);
    DbGuard db = fixture.state.lock_db();
    EXPECT_TRUE(db->execute("INSERT INTO proposals (id, kind, src, name, dest_dir, category, file_kind, reasons, "
                            "confidence, status, size, created_at, pref_key) VALUES (?1, ?2, ?3, ?1, '/x', 'Invoice', "
                            "'document', '[]', 80, 'pending', 10, 1, 'invoice|')",
                            id, kind, home_path("Downloads/" + id)));
  }

  std::string add_session() {
    DbGuard db = fixture.state.lock_db();
    auto id = create_session(*db, SessionKind::automatic, "Organized", fixture.clock);
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : std::string();
  }

  // A recorded move from home/src to home/dst, with the file written at dst (unless `file_there`
  // is false) and src's folder in place; answers the action's id.
  int64_t add_move(const std::string& session, const std::string& src, const std::string& dst, bool file_there = true,
                   ActionKind kind = ActionKind::move) {
    std::filesystem::create_directories(home().path(src).parent_path());
    if (file_there) home().write(dst, "bytes of " + dst);
    DbGuard db = fixture.state.lock_db();
    auto id = record_action(*db, NewAction{session, std::nullopt, kind, home_path(src), home_path(dst), "Invoice", 5},
                            fixture.clock);
    EXPECT_TRUE(id.ok());
    return id.ok() ? *id : 0;
  }

  void mark_reverted(int64_t action) {
    DbGuard db = fixture.state.lock_db();
    EXPECT_TRUE(mark_action_reverted(*db, action, testing::FakeClock(1)).ok());
  }

  int64_t count(const std::string& sql) {
    DbGuard db = fixture.state.lock_db();
    int64_t n = -1;
    EXPECT_TRUE(db->for_each_row(sql, [&](const Statement& row) { n = row.integer(0); }));
    return n;
  }

  ScopedTimeZone zone{"XYZ-13"};  // the fixture's clock reads 2023-11-15 here
  AppFixture fixture;
  std::atomic<int> refreshes{0};

 private:
  int proposals_ = 0;
};

}  // namespace quorvel::testing
