/*
 * Drives the log and the crash record through real files in one shared folder. Failures are raised
 * in worker threads under run_guarded, then looked for in the crash file, the log and the recorded
 * events.
 */
#include "app/log/app_log.h"

#include <gtest/gtest.h>

#include <fstream>
#include <cctype>

#include <nlohmann/json.hpp>

#include "app/events/events.h"
#include "app/log/crash_record.h"
#include "app/log/thread_name.h"
#include "support/recording_event_sink.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

// The log and crash paths and the issue events' route are set once per process, so these tests
// share one folder, and the issue events take the application's own route (which other tests of
// this program set too): to the interface, where a recording sink receives them.
struct SharedLogFolder {
  // Declared first, because the two paths below are built from it.
  testing::TempHome home;
  std::filesystem::path log = home.path("quorvel.log");
  std::filesystem::path crash = home.path("last-crash.txt");
  std::shared_ptr<testing::RecordingEventSink> events;
  SharedLogFolder() {
    set_log_path(log);
    set_crash_path(crash);
    set_app_version("9.8.7");
    route_issue_events_to_interface();
  }
};

// Built on first use and never deleted, so the paths that can be set only once stay valid for
// every later test.
SharedLogFolder& shared() {
  static SharedLogFolder* folder = new SharedLogFolder();
  return *folder;
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

bool is_log_time_prefix(const std::string& line) {
  // "YYYY-MM-DD HH:MM:SS "
  if (line.size() < 20) return false;
  // The prefix has 19 characters of date and time and one space: dashes at 4 and 7, spaces at 10
  // and 19, colons at 13 and 16, digits elsewhere.
  for (size_t i = 0; i < 20; ++i) {
    const char c = line[i];
    const bool ok = (i == 4 || i == 7) ? c == '-' : (i == 13 || i == 16) ? c == ':' : (i == 10 || i == 19) ? c == ' ' : std::isdigit(static_cast<unsigned char>(c));
    if (!ok) return false;
  }
  return true;
}

TEST(AppLog, SizeBoundaryAndMultiLineMessages) {
  auto& folder = shared();
  // The two sizes sit on either side of the limit: at 1,000,000 bytes the log is kept, one byte
  // more starts it anew.
  for (const auto& [size, restarted] : std::vector<std::pair<size_t, bool>>{{1'000'000, false}, {1'000'001, true}}) {
    std::ofstream(folder.log, std::ios::trunc) << std::string(size - 1, 'x') << '\n';
    write_app_log("first\nsecond");
    const auto lines = lines_of(folder.log);
    // A message with a line break makes two lines, and only the first has the time. The filler is
    // one more line, so a kept log has three.
    ASSERT_EQ(lines.size(), restarted ? 2u : 3u) << size;
    const std::string& first = lines[lines.size() - 2];
    EXPECT_TRUE(is_log_time_prefix(first)) << first;
    EXPECT_TRUE(first.ends_with(" first")) << first;
    EXPECT_EQ(lines.back(), "second");
    const size_t kept = restarted ? 0 : size;
    EXPECT_EQ(std::filesystem::file_size(folder.log), kept + first.size() + 1 + std::string("second\n").size());
  }
}

// Clears both files first, so what is found afterwards comes from this failure alone. The recorder
// stays reachable through the shared folder after the sink is taken out again.
std::string run_failing_worker(const std::string& name, std::function<void()> body) {
  auto& folder = shared();
  std::filesystem::remove(folder.crash);
  std::filesystem::remove(folder.log);
  folder.events = testing::RecordingEventSink::install();
  std::thread worker([&] { EXPECT_FALSE(run_guarded(name, body)); });
  worker.join();
  set_event_sink(nullptr);
  return testing::read_text_file(folder.crash);
}

TEST(CrashRecord, GuardedWorkerFailuresAreRecorded) {
  auto& folder = shared();
  const std::string record = run_failing_worker("quorvel-scan", [] { throw std::runtime_error("disk vanished"); });
  // A plain runtime_error carries no place, so the text after "At: " is empty here and in the log
  // line.
  EXPECT_TRUE(record.starts_with(
      "Quorvel 9.8.7 stopped unexpectedly (linux x86_64)\nThread: quorvel-scan\nError: disk vanished\nAt: \n\n"))
      << record;
  const auto log = lines_of(folder.log);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_TRUE(log[0].ends_with(" \tcrash on quorvel-scan: disk vanished at ")) << log[0];
  const auto events = folder.events->events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].first, "quorvel://issue");
  EXPECT_EQ(events[0].second["title"], "Part of Quorvel stopped unexpectedly");
  EXPECT_EQ(events[0].second["detail"], record);
}

TEST(CrashRecord, MessagesLocationsAndNames) {
  // A thrown value without a message and an exception with an empty one are both recorded as
  // "unknown error".
  EXPECT_NE(run_failing_worker("w", [] { throw 42; }).find("\nError: unknown error\n"), std::string::npos);
  EXPECT_NE(run_failing_worker("w", [] { throw std::runtime_error(""); }).find("\nError: unknown error\n"),
            std::string::npos);
  const std::string located = run_failing_worker("w", [] { throw Fault("bad state"); });
  // A Fault does carry its place. Only the file is compared, so moving the throw within it does
  // not break the test.
  EXPECT_NE(located.find("\nAt: src/app/log/app_log_test.cpp:"), std::string::npos) << located;
  // The second failure replaces the first.
  EXPECT_EQ(located.find("unknown error"), std::string::npos);

  std::string unnamed;
  // A thread that was given no name reports "unnamed"; the join comes before the string is read.
  std::thread([&] { unnamed = current_thread_name(); }).join();
  EXPECT_EQ(unnamed, "unnamed");
}

}  // namespace
}  // namespace quorvel
