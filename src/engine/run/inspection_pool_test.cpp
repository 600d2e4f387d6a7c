/*
 * Checks that a run on several threads leaves the same database rows, summary and recognised files
 * as a run on one. A generated Downloads folder, a script in place of the recognition tool and a
 * fixed clock make the input repeatable, while random delays shuffle which worker finishes first.
 * The later tests use the `cloud_only` callback as a hook into the workers, to throw from one item
 * or to start quitting midway. Crash path and quitting flag are shared by the whole process.
 */
#include "engine/run/inspection_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <utime.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <map>
#include <random>
#include <thread>

#include "app/log/crash_record.h"
#include "engine/run/organize_run.h"
#include "platform/quitting.h"
#include "support/fake_clock.h"
#include "support/image_bytes.h"
#include "support/test_database.h"
#include "support/zip_writer.h"

namespace quorvel {
namespace {

// Well after the files' real birth times, so arrival times are the clock's alone.
const int64_t kNow = Clock::system().now_unix() + 3600;

TEST(InspectionWorkers, OnePerUsableCoreUpToEightAndOneForASmallRun) {
  struct Case {
    size_t items;
    unsigned cores;
    unsigned workers;
  };
  // The cases sit on both sides of each limit: 15 and 16 items around the sharing threshold, 32
  // cores above the cap of 8, and no items at all.
  for (const auto& c : std::vector<Case>{{15, 8, 1}, {16, 8, 8}, {16, 2, 2}, {2000, 32, 8}, {2000, 1, 1}, {0, 4, 1}}) {
    EXPECT_EQ(inspection_workers(c.items, c.cores), c.workers) << c.items << " items on " << c.cores << " cores";
  }
}

// A stand-in for the recognition tool: answers after a random delay and notes each file it read.
std::filesystem::path write_fake_tool(const testing::TempHome& home) {
  const auto log = home.path(".tool/read.log");
  // The delay is 0.0 followed by the first digit of a random byte, so 0.00 to 0.09 seconds. With
  // "--pdf" the file is the second argument. The answer depends on the file name: "bill" yields an
  // invoice and other names a holiday note, so recognition has an effect on what the run decides.
  const auto tool = home.write(".tool/fake-ocr",
                               "#!/bin/sh\n"
                               "sleep 0.0$(od -An -N1 -tu1 /dev/urandom | tr -d ' ' | cut -c1)\n"
                               "f=\"$1\"; [ \"$1\" = \"--pdf\" ] && f=\"$2\"\n"
                               "echo \"$f\" >> '" + log.string() + "'\n"
                               "case \"$f\" in\n"
                               "  *bill*) printf 'INVOICE\\nNorthwind Traders Ltd\\nInvoice number: INV-%s\\n"
                               "Total due: EUR 120.00\\n' \"${f##*/}\" ;;\n"
                               "  *) printf 'Beach holiday with friends\\n' ;;\n"
                               "esac\n");
  std::filesystem::permissions(tool, std::filesystem::perms::owner_all);
  return tool;
}

// `age` is in seconds before the test's present and is set as both access and modification time.
void write_aged(const testing::TempHome& home, const std::string& relative, const std::string& content, int64_t age) {
  const auto path = home.write(relative, content);
  struct utimbuf times {static_cast<time_t>(kNow - age), static_cast<time_t>(kNow - age)};
  ::utime(path.c_str(), &times);
}

// The bytes of a one-line Word document, the same for every home (a zip carries the time it was made).
std::string report_docx(const testing::TempHome& home, const std::string& number) {
  // Lives as long as the process, so the homes being compared share one set of bytes, and with it
  // the same size and hash.
  static std::map<std::string, std::string> made;
  if (!made.count(number)) {
    const auto path = home.write(".tool/report.docx", "");
    testing::write_zip(path, {{"word/document.xml", "<w:t>Quarterly report " + number + " for the board</w:t>"}});
    made[number] = testing::read_text_file(path);
  }
  return made[number];
}

// 96 items: 24 pictures and 12 scans for the tool, documents of every reader, identical
// invoices, and files the run leaves alone for different reasons.
void generate_downloads(const testing::TempHome& home) {
  // The fixed seed gives every home the same names and ages. Both draws happen for each item,
  // whether or not its branch uses them.
  std::mt19937 random(11);
  const std::string invoice =
      "Northwind Traders Ltd\nINVOICE\nInvoice number: INV-2024-0042\nTotal due: EUR 480.00\nPayment due within 30 days.\n";
  for (int i = 0; i < 96; ++i) {
    const std::string n = std::to_string(i);
    const std::string who = random() % 2 ? "bill-" : "holiday-";
    const int64_t age = 7200 + static_cast<int64_t>(random() % 100000);
    // Each remainder occurs 12 times in 96 items: remainders 0 and 1 make the 24 pictures,
    // remainder 2 the 12 scans.
    switch (i % 8) {
      case 0:
      // A different width for each picture keeps them from being identical files.
      case 1: write_aged(home, "Downloads/" + who + n + ".png", testing::png_bytes(640 + i, 480), age); break;
      case 2: write_aged(home, "Downloads/" + who + "scan-" + n + ".pdf", "%PDF-1.4\n%%EOF\n", age); break;
      case 3: write_aged(home, "Downloads/invoice-" + n + ".txt", invoice, age); break;
      case 4:
        write_aged(home, "Downloads/mail-" + n + ".eml", "From: a@b.example\nSubject: Payslip " + n + "\n\nSalary for March\n", age);
        break;
      case 5: write_aged(home, "Downloads/report-" + n + ".docx", report_docx(home, n), age); break;
      // The day is the first digit of the number, which is not zero here, so the date is valid.
      // Tables 30 and 38 both get 2024-03-03 and have equal bytes.
      case 6: write_aged(home, "Downloads/table-" + n + ".csv", "date,amount\n2024-03-0" + n.substr(0, 1) + ",12.50\n", age); break;
      default:
        // Remainder 7 is split in two: six drafts modified 2 seconds ago and six partial
        // downloads.
        if (i % 16 == 7) write_aged(home, "Downloads/draft-" + n + ".txt", "still being written", 2);
        else write_aged(home, "Downloads/setup-" + n + ".crdownload", "partial", age);
        break;
    }
  }
}

// Everything a run leaves behind, with the home folder written as "~".
struct Outcome {
  std::vector<std::string> files;
  std::vector<std::string> proposals;
  std::vector<std::string> arrivals;
  std::vector<std::string> waiting;
  std::string summary;
  std::vector<std::string> recognised;
  bool operator==(const Outcome&) const = default;
};

std::string without_home(std::string text, const std::string& home) {
  // Each run has its own temporary home, so paths can be compared only once it is replaced. `home`
  // must not be empty, or the search would match forever.
  for (size_t at = text.find(home); at != std::string::npos; at = text.find(home, at)) text.replace(at, home.size(), "~");
  return text;
}

// The rows of `sql`, which selects `columns` columns, each row as one text.
std::vector<std::string> rows(const Database& db, const std::string& sql, int columns, const std::string& home) {
  std::vector<std::string> out;
  EXPECT_TRUE(db.for_each_row(sql, [&](const Statement& s) {
    std::string row;
    // Writing NULL out keeps a missing value apart from an empty text.
    for (int c = 0; c < columns; ++c) row += (s.is_null(c) ? "NULL" : s.text(c)) + "|";
    out.push_back(without_home(row, home));
  }));
  return out;
}

// Builds a fresh home and database for each call, so what one run learned or indexed can't reach
// the next.
Outcome organise_generated_home(unsigned workers, int64_t ocr_units) {
  testing::TestDatabase fixture;
  const auto& home = fixture.home();
  generate_downloads(home);
  testing::FakeClock clock(kNow);
  OrganizeRunOptions options{clock};
  options.workers = workers;
  options.ocr_units = ocr_units;
  options.ocr_tool = write_fake_tool(home);
  // Items take a random time before they get to recognition too.
  options.cloud_only = [](const std::filesystem::path&) {
    // One generator per thread, since a shared one would need a lock. Each delay is under 20
    // milliseconds.
    thread_local std::mt19937 delays(std::random_device{}());
    std::this_thread::sleep_for(std::chrono::microseconds(delays() % 20000));
    return false;
  };
  auto summary = run_organize_pass(fixture.db(), default_settings(home.home()), home.home(), options);
  EXPECT_TRUE(summary.ok());
  if (!summary) return {};

  const std::string h = home.home().string();
  Outcome outcome;
  // Read by id, so the order in which rows were inserted is compared as well as their content.
  outcome.files = rows(fixture.db(),
                       "SELECT path, name, ext, kind, category, vendor, project, size, modified, hash, text, seen_at "
                       "FROM files ORDER BY id",
                       12, h);
  outcome.proposals = rows(fixture.db(),
                           "SELECT kind, src, name, dest_dir, new_name, category, file_kind, reasons, confidence, "
                           "status, size, created_at, pref_key, duplicate_of, qualifier FROM proposals ORDER BY rowid",
                           15, h);
  outcome.arrivals = rows(fixture.db(), "SELECT path, size, first_seen FROM arrivals ORDER BY path", 3, h);
  outcome.waiting = rows(fixture.db(), "SELECT path, name, kind, reason, other, until, since FROM waiting ORDER BY path", 7, h);
  outcome.summary = without_home(write_run_summary_json(*summary), h);
  std::ifstream log(home.path(".tool/read.log"));
  for (std::string line; std::getline(log, line);) outcome.recognised.push_back(without_home(line, h));
  // Tools running side by side finish in varying order; sorting leaves the set of files read as
  // the thing compared.
  std::sort(outcome.recognised.begin(), outcome.recognised.end());
  return outcome;
}

TEST(InspectionPool, FourWorkersLeaveExactlyWhatOneLeavesAndTheBudgetGoesInWalkOrder) {
  const Outcome one = organise_generated_home(1, 10);
  // With fewer units than files, it matters which files get them; a budget spent in order of
  // arrival would differ between runs.
  ASSERT_EQ(one.recognised.size(), 10u);  // 36 files wanted the tool
  ASSERT_FALSE(one.proposals.empty());
  ASSERT_NE(one.summary.find("Download or sync still in progress"), std::string::npos);
  // Timings are random, so a second round gives an ordering mistake another chance to show.
  for (int round = 0; round < 2; ++round) {
    const Outcome four = organise_generated_home(4, 10);
    EXPECT_EQ(four.files, one.files);
    EXPECT_EQ(four.proposals, one.proposals);
    EXPECT_EQ(four.arrivals, one.arrivals);
    EXPECT_EQ(four.waiting, one.waiting);
    EXPECT_EQ(four.summary, one.summary);
    EXPECT_EQ(four.recognised, one.recognised);
  }
}

TEST(InspectionPool, AnItemWhoseInspectionThrowsIsRecordedAsACrashAndTheOthersGoOn) {
  testing::TestDatabase fixture;
  // Points the crash record into the temporary home, where the test can read it back.
  set_crash_path(fixture.home().path("last-crash.txt"));
  generate_downloads(fixture.home());
  testing::FakeClock clock(kNow);
  OrganizeRunOptions options{clock};
  options.workers = 4;
  options.ocr_tool = write_fake_tool(fixture.home());
  options.cloud_only = [](const std::filesystem::path& path) {
    if (path.filename() == "report-5.docx") throw Fault("inspection broke");
    return false;
  };
  auto summary = run_organize_pass(fixture.db(), default_settings(fixture.home().home()), fixture.home().home(), options);
  ASSERT_TRUE(summary.ok());
  // The item that failed still counts as scanned, though it gets no row in the index.
  EXPECT_EQ(summary->scanned, 96u);
  const auto indexed = fixture.texts("SELECT name FROM files");
  EXPECT_EQ(std::count(indexed.begin(), indexed.end(), "report-5.docx"), 0);
  EXPECT_EQ(std::count(indexed.begin(), indexed.end(), "report-13.docx"), 1);
  ASSERT_TRUE(crash_record_path());
  EXPECT_NE(testing::read_text_file(*crash_record_path()).find("inspection broke"), std::string::npos);
}

TEST(InspectionPool, QuittingStopsTheWorkersBetweenItemsAndLeavesNoChildBehind) {
  testing::TestDatabase fixture;
  generate_downloads(fixture.home());
  testing::FakeClock clock(kNow);
  OrganizeRunOptions options{clock};
  options.workers = 4;
  options.ocr_tool = write_fake_tool(fixture.home());
  std::atomic<int> read{0};
  std::atomic<int> read_by_quitting{0};
  options.cloud_only = [&](const std::filesystem::path&) {
    // The increment is atomic, so exactly one worker sees 20 and starts quitting.
    if (++read == 20) {
      begin_quitting();
      // Others may have read more between the count and the flag: only what follows the flag is bounded.
      read_by_quitting = read.load();
    }
    return false;
  };
  auto summary = run_organize_pass(fixture.db(), default_settings(fixture.home().home()), fixture.home().home(), options);
  // Comes before the assertions, so that a failing one can't leave the flag set for later tests in
  // the process.
  reset_quitting();
  ASSERT_TRUE(summary.ok());
  // The items in hand are finished and recorded; no worker takes another.
  EXPECT_EQ(fixture.texts("SELECT name FROM files").size(), static_cast<size_t>(read.load()));
  // Three of the four workers may have passed the quitting check just before the flag was set, and
  // each of those can still read one item.
  EXPECT_LE(read.load(), read_by_quitting.load() + 3) << "each of the three other workers finishes one item at most";
  EXPECT_LT(read.load(), 96);
  // ECHILD means the process has no children at all. A result of 0 would mean one still running,
  // and a process id one that had ended without being waited for.
  EXPECT_TRUE(waitpid(-1, nullptr, WNOHANG) == -1 && errno == ECHILD);
}

}  // namespace
}  // namespace quorvel
