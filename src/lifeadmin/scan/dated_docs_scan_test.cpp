/*
 * Runs the whole dated-documents scan against the fixture's home folder and database, with the
 * clock, desktop search, cloud placeholders and text extraction faked. A test writes files, calls
 * scan(), and compares the names given to the extractor, the database rows and the emitted events
 * with what it expects. Unless a test replaces it, the extractor answers a text with one due date,
 * so a document read means one deadline. Database and sink last for the whole test, so a second
 * scan() shows what the first one remembered.
 */
#include "lifeadmin/scan/dated_docs_scan.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <mutex>

#include <nlohmann/json.hpp>

#include "app/db/markers.h"
#include "app/db/query.h"
#include "app/events/events.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_placeholders.h"
#include "support/fake_desktop_search.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

// Keeps the names of emitted events in order and drops their payloads. The lock covers emit only;
// tests read `names` directly once scan() has returned.
class RecordingSink final : public EventSink {
 public:
  bool emit(std::string_view name, const nlohmann::ordered_json&) override {
    std::lock_guard<std::mutex> lock(mutex_);
    names.emplace_back(name);
    return true;
  }
  std::vector<std::string> names;

 private:
  std::mutex mutex_;
};

class DatedDocsScan : public ::testing::Test {
 protected:
  // The database moves into `state`, so tests reach it through state.lock_db() and no longer
  // through the fixture. settings() may run here because it needs only `fixture`, which is
  // declared, and so built, before `state`.
  DatedDocsScan() : state(std::move(fixture.db()), settings()) {
    setenv("TZ", "UTC", 1);
    tzset();
    set_event_sink(sink);
  }
  // The sink is registered globally; taking it out keeps later tests from emitting into this
  // one's.
  ~DatedDocsScan() override { set_event_sink(nullptr); }

  Settings settings() const {
    Settings s = default_settings(home());
    s.neverTouch.push_back("private*");
    return s;
  }
  const fs::path& home() const { return fixture.home().home(); }
  fs::path write(const std::string& relative, const std::string& content = "x") const {
    return fixture.home().write(relative, content);
  }
  void scan() {
    // The scan only clears the flag, so it is raised first; otherwise the check below would pass
    // without proving anything.
    running = true;
    run_dated_documents_scan({state, home(), clock, desktop_search, placeholders, extract}, running);
    EXPECT_FALSE(running);
  }
  std::vector<std::string> query(const std::string& sql) {
    std::vector<std::string> out;
    DbGuard db = state.lock_db();
    (void)db->for_each_row(sql, [&](const Statement& row) { out.push_back(row.text(0)); });
    return out;
  }
  std::string left() {
    DbGuard db = state.lock_db();
    auto value = settings_value(*db, "dated_docs_left");
    // "-" means that the value was never stored or could not be read, unlike "0", which a finished
    // reading writes when no document waits.
    return value && *value ? **value : "-";
  }

  TestDatabase fixture;
  AppState state;
  testing::FakeClock clock{1'780'000'000};
  testing::FakeDesktopSearch desktop_search;
  testing::FakeCloudPlaceholders placeholders;
  std::shared_ptr<RecordingSink> sink = std::make_shared<RecordingSink>();
  std::atomic<bool> running{false};
  std::vector<std::string> extracted;  // names read, in order
  // Called from `extract` after the name is recorded, so extracted.size() already counts the
  // current document.
  std::function<void()> after_extract = [] {};
  ExtractText extract = [this](const fs::path& path, std::string_view, uint64_t) {
    extracted.push_back(path.filename().string());
    after_extract();
    return ExtractOutcome::of_text("Due date 15/06/2026 for " + path.filename().string());
  };
};

TEST_F(DatedDocsScan, ReadsWithinItsBudgetAndNeverReadsAnUnchangedDocumentAgain) {
  for (int i = 0; i < 100; ++i) write("Documents/bill " + std::to_string(i) + ".pdf", "bill " + std::to_string(i));
  after_extract = [&] {
    // The budget is checked before a document is extracted. The jump of 30 seconds, over the 25
    // allowed, comes during the 60th, which is still stored; the other 40 are counted as left.
    if (extracted.size() == 60) clock.advance(30);  // the budget ends after 60 documents
  };
  scan();
  EXPECT_EQ(extracted.size(), 60u);
  EXPECT_EQ(left(), "40");
  EXPECT_EQ(query("SELECT COUNT(*) FROM deadlines"), std::vector<std::string>{"60"});
  EXPECT_EQ(sink->names, std::vector<std::string>{"quorvel://updated"});

  // Each scan measures its budget from its own start, and the clock does not jump again because
  // the count is past 60, so the remaining 40 are all read.
  scan();
  EXPECT_EQ(extracted.size(), 100u);
  EXPECT_EQ(left(), "0");
  scan();
  EXPECT_EQ(extracted.size(), 100u);  // nothing read twice
  EXPECT_EQ(sink->names.size(), 2u);  // a scan that stores nothing emits nothing

  // A document counts as read only while both size and modified time match its dated_docs row. The
  // time is compared in whole seconds, so a full hour makes the difference certain.
  fs::last_write_time(home() / "Documents/bill 7.pdf", fs::file_time_type::clock::now() + std::chrono::hours(1));
  scan();
  EXPECT_EQ(extracted.back(), "bill 7.pdf");  // touched: read again
}

TEST_F(DatedDocsScan, WalksOnlyTheDocumentsItMayRead) {
  write("Documents/a/b/c/d/e/f/g/h/deep.pdf");       // eight folders below: read
  write("Documents/a/b/c/d/e/f/g/h/i/deeper.pdf");   // nine: not reached
  // Makes `repo` look like a repository; in-repo.pdf beside it is expected to be passed over.
  write("Documents/repo/.git/HEAD");
  write("Documents/repo/in-repo.pdf");
  write("Documents/node_modules/dep.pdf");
  write("Documents/.hidden/hidden.pdf");
  write("Documents/private stuff/secret.pdf");         // a never-touch folder
  write("Documents/private-note.pdf");                 // a never-touch name
  write("Documents/.dotted.pdf");
  write("Documents/song.mp3");
  write("Desktop/desk.txt");
  write("OneDrive - Work/Documents/cloud.docx");
  // Only home folders whose name begins with "onedrive", in any case, are added to the roots.
  write("Work OneDrive/Documents/not-walked.pdf");
  write("Documents/placeholder.pdf");
  placeholders.add(home() / "Documents/placeholder.pdf");
  const fs::path limit = write("Documents/limit.pdf");
  // The size limit is inclusive: 41,943,040 bytes is still read, and one byte more is not.
  fs::resize_file(limit, 41'943'040);
  const fs::path over = write("Documents/over.pdf");
  fs::resize_file(over, 41'943'041);
  scan();
  // The order of the walk is not part of what is tested, so the names are sorted before comparing.
  std::sort(extracted.begin(), extracted.end());
  EXPECT_EQ(extracted, (std::vector<std::string>{"cloud.docx", "deep.pdf", "desk.txt", "limit.pdf"}));
}

TEST_F(DatedDocsScan, AFailedDateLeavesTheDocumentToBeReadAgain) {
  write("Documents/bill.pdf");
  {
    DbGuard db = state.lock_db();
    // Every insert of a deadline now fails, so the document gets no dated_docs row and stays due
    // for reading. No date is stored, hence no event either.
    ASSERT_TRUE(db->exec("CREATE TRIGGER refuse BEFORE INSERT ON deadlines BEGIN SELECT RAISE(ABORT, 'full'); END")
                    .ok());
  }
  scan();
  EXPECT_TRUE(query("SELECT path FROM dated_docs").empty());
  EXPECT_TRUE(sink->names.empty());
}

// A text an earlier version stored flat is read again by the scan, outside the folders it reads
// for dates too; in privacy mode no text is read, so it waits.
TEST_F(DatedDocsScan, ReadsATextStoredFlatAgainOutsidePrivacyMode) {
  const fs::path file = write("Downloads/flat.pdf", "a bill");
  struct stat info {};
  ASSERT_EQ(::stat(file.c_str(), &info), 0);
  {
    DbGuard db = state.lock_db();
    // Size 6 is the length of "a bill" and the time is the file's own, so the row describes the
    // file as it stands on disk.
    ASSERT_TRUE(db->execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                            "VALUES (?1, 'flat.pdf', 'pdf', 'pdf', 'Invoice', 6, ?2, 'Bill Due date 15/06/2026', 1)",
                            file.string(), static_cast<int64_t>(info.st_mtim.tv_sec))
                    .ok());
  }
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.privacyMode = true; }).ok());
  scan();
  EXPECT_TRUE(extracted.empty());
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.privacyMode = false; }).ok());
  scan();
  EXPECT_EQ(extracted, std::vector<std::string>{"flat.pdf"});
  EXPECT_EQ(query("SELECT text FROM files"), std::vector<std::string>{"Due date 15/06/2026 for flat.pdf"});
  // The single event comes from the text read again, since no date is stored for a file in
  // Downloads.
  EXPECT_EQ(sink->names, std::vector<std::string>{"quorvel://updated"});
}

TEST_F(DatedDocsScan, WithReadingOffOnlyMovedDocumentsAreLookedFor) {
  ASSERT_TRUE(state.update_settings([](Settings& s) { s.privacyMode = true; }).ok());
  write("Documents/bill.pdf");
  scan();
  EXPECT_TRUE(extracted.empty());
  // The reading step was skipped altogether, so not even a zero was stored.
  EXPECT_EQ(left(), "-");
  EXPECT_TRUE(sink->names.empty());

  const fs::path moved = write("Documents/Bills/power.pdf", "bill");
  {
    DbGuard db = state.lock_db();
    // No file was ever written at this Downloads path, so the deadline's document counts as
    // missing, while a file of the same name lies in Documents/Bills.
    ASSERT_TRUE(db->execute("INSERT INTO deadlines (path, kind, date, what, created) VALUES (?1, 'due', "
                            "'2026-06-01', 'Bill', 1)",
                            (home() / "Downloads/power.pdf").string())
                    .ok());
  }
  // Still in privacy mode: relinking reads no text, so it runs regardless and emits the event.
  scan();
  EXPECT_EQ(query("SELECT path FROM deadlines"), std::vector<std::string>{moved.string()});
  EXPECT_EQ(sink->names, std::vector<std::string>{"quorvel://updated"});
}

// Whichever of the two the walk meets first, a paid copy read with its bill settles it, and adds
// no open bill of its own.
TEST_F(DatedDocsScan, APaidCopyReadWithItsBillSettlesIt) {
  const std::string invoice =
      "Northwind Traders Ltd\nTax invoice\nInvoice No. NW-2027-003\nDue date 20/03/2027\nTotal amount due £1,200.00";
  const fs::path bill = write("Documents/NW-2027-003.pdf", invoice);
  const fs::path paid = write("Documents/Paid/NW-2027-003 paid.pdf",
                              "Northwind Traders Ltd\nInvoice No. NW-2027-003\nAmount paid: £1,200.00\nPAID");
  // Answers what the file really holds, because the bill and its paid copy must differ in text
  // here. This extractor does not record names, so `extracted` stays empty.
  extract = [](const fs::path& path, std::string_view, uint64_t) {
    std::ifstream in(path);
    return ExtractOutcome::of_text(std::string(std::istreambuf_iterator<char>(in), {}));
  };
  scan();
  // One row is left, the bill's own, dismissed and naming the copy as its payment. Documents that
  // speak of a payment are stored after the others, so the bill is already there when its copy is
  // handled.
  EXPECT_EQ(query("SELECT path || ' ' || dismissed || ' ' || paid_by FROM deadlines"),
            std::vector<std::string>{bill.string() + " 1 " + paid.string()});
  // The copy is remembered as read too, although it added no deadline.
  EXPECT_EQ(query("SELECT COUNT(*) FROM dated_docs"), std::vector<std::string>{"2"});
}

}  // namespace
}  // namespace quorvel
