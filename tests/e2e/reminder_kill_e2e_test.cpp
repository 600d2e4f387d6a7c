// The real program's reminder pass killed (SIGKILL) at random instants: every reminder marked as
// sent in the database has its notice handed over, here logged since no notification service
// runs. Started again, the program sends what is left; in the end every bill is reminded of.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <random>
#include <thread>

#include <fmt/format.h>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "e2e/quorvel_process.h"
#include "lifeadmin/iso_date.h"
#include "support/patience.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr int kBills = 300;

std::string bill_what(int n) { return fmt::format("Bill-{:03}", n); }

size_t count_of(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

// Waits until the log holds at least `lines` reminder lines; false when the pass never gets there.
bool wait_for_reminders(const Sandbox& sandbox, size_t lines) {
  const auto deadline = std::chrono::steady_clock::now() + 3 * kPatience;
  while (std::chrono::steady_clock::now() < deadline) {
    if (count_of(read_text_file(sandbox.log_path()), "reminder: ") >= lines) return true;
    std::this_thread::sleep_for(1ms);
  }
  return false;
}

// The bills whose `reminded` holds a mark, as (what, marks).
std::vector<std::pair<std::string, std::string>> marked_bills(const Sandbox& sandbox) {
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  EXPECT_TRUE(db.ok());
  std::vector<std::pair<std::string, std::string>> marked;
  auto read = db->for_each_row("SELECT what, reminded FROM deadlines WHERE reminded != '' ORDER BY id",
                               [&](const Statement& row) { marked.emplace_back(row.text(0), row.text(1)); });
  EXPECT_TRUE(read.ok());
  return marked;
}

void expect_every_mark_sent(const Sandbox& sandbox) {
  const std::string log = read_text_file(sandbox.log_path());
  for (const auto& [what, marks] : marked_bills(sandbox)) {
    EXPECT_NE(log.find("reminder: " + what + " "), std::string::npos) << what << " marked " << marks << " but not sent";
  }
}

TEST(QuorvelReminderKill, NoMarkedReminderIsLeftUnsentWhenThePassIsKilled) {
  Sandbox sandbox;
  const fs::path bills = sandbox.home() / "Documents/Bills";
  fs::create_directories(bills);
  fs::create_directories(sandbox.data_dir());
  {
    auto db = open_database(sandbox.data_dir() / "quorvel.db");
    ASSERT_TRUE(db.ok());
    Settings settings = default_settings(sandbox.home());
    settings.onboarded = true;
    settings.remindDates = true;
    settings.watched = {bills.string()};
    ASSERT_TRUE(store_settings(*db, settings).ok());
    // Due in three days by the local calendar, whichever day the test runs.
    const auto now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    const CalendarDate due = std::chrono::sys_days(CalendarDate{std::chrono::year(local.tm_year + 1900),
                                                                std::chrono::month(local.tm_mon + 1),
                                                                std::chrono::day(local.tm_mday)}) +
                             std::chrono::days(3);
    for (int n = 1; n <= kBills; ++n) {
      const fs::path file = bills / fmt::format("bill-{:03}.txt", n);
      std::ofstream(file) << "Bill";
      ASSERT_TRUE(db->execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', ?2, ?3, 1)",
                              file.string(), format_iso_date(due), bill_what(n))
                      .ok());
    }
  }

  std::mt19937 random(std::random_device{}());
  for (int round = 0; round < 4; ++round) {
    const size_t unmarked = kBills - marked_bills(sandbox).size();
    if (unmarked == 0) break;
    // A reminder sent but not yet marked is sent again, so the log may hold more lines than bills.
    const size_t kill_after = count_of(read_text_file(sandbox.log_path()), "reminder: ") + 1 + random() % unmarked;
    QuorvelProcess running(sandbox, {"--hidden"});
    // The background loop's first dated-documents pass starts 8 s after start-up.
    ASSERT_TRUE(wait_for_reminders(sandbox, kill_after))
        << read_text_file(sandbox.log_path()) << running.error_output();
    running.send_signal(SIGKILL);
    ASSERT_FALSE(running.wait_exit().has_value());  // killed, not ended
    expect_every_mark_sent(sandbox);
  }

  // Left alone, the program sends the rest: every bill is marked, and every mark was sent.
  QuorvelProcess running(sandbox, {"--hidden"});
  const auto deadline = std::chrono::steady_clock::now() + 3 * kPatience;
  while (marked_bills(sandbox).size() < static_cast<size_t>(kBills) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(200ms);
  }
  ASSERT_EQ(marked_bills(sandbox).size(), static_cast<size_t>(kBills)) << read_text_file(sandbox.log_path());
  expect_every_mark_sent(sandbox);
  running.send_signal(SIGKILL);
  ASSERT_FALSE(running.wait_exit().has_value());
}

}  // namespace
}  // namespace quorvel::testing
