/*
 * Exercises the pipeline from missing rows to relinked rows on files in a test home and a test
 * database, with fakes for the clock, the desktop index and the cloud placeholders. The search
 * tests add rows for paths that do not exist, take the candidates from missing() and hand them to
 * search(). Because missing() stamps the rows it returns and the clock stands still, a second
 * lookup in one test has to be forced. The relink tests build their moves by hand, and the last
 * test goes through locate_date.
 */
#include "lifeadmin/moved/moved_documents.h"

#include <gtest/gtest.h>

#include <fstream>

#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/deadline_fingerprint.h"
#include "lifeadmin/moved/locate_date.h"
#include "support/b3sum.h"
#include "support/fake_clock.h"
#include "support/fake_cloud_placeholders.h"
#include "support/fake_desktop_search.h"
#include "support/test_database.h"
#include "util/content_hash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::TestDatabase;

// 28 May 2026, 20:26:40 UTC; the stored ages in the tests are counted back from it.
constexpr int64_t kNow = 1'780'000'000;
constexpr int64_t kHour = 3'600;

class MovedDocuments : public ::testing::Test {
 protected:
  MovedDocuments() {
    // local_today depends on the process time zone, so fixing it keeps the dates of the rows
    // independent of the machine.
    setenv("TZ", "UTC", 1);
    tzset();
  }
  const Database& db() const { return fixture.db(); }
  const fs::path& home() const { return fixture.home().home(); }
  fs::path write(const std::string& relative, const std::string& content) const {
    return fixture.home().write(relative, content);
  }
  // A deadline row for a document at `path`, dated today.
  int64_t add_row(const fs::path& path, std::optional<std::string> fingerprint = {}, std::optional<int64_t> size = {},
                  std::optional<int64_t> looked_at = {}, std::optional<int64_t> missing_since = {},
                  const std::string& kind = "due") {
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_TRUE(db().execute("INSERT INTO deadlines (path, kind, date, what, created, fingerprint, size, looked_at, "
                             "missing_since) VALUES (?1, ?2, ?3, 'Bill', 1, ?4, ?5, ?6, ?7)",
                             path.string(), kind, format_iso_date(today()), fingerprint, size, looked_at, missing_since)
                    .ok());
    return db().last_insert_rowid();
  }
  // The size and text are whatever the test passes and need not agree with a file on disk. A
  // failed ASSERT leaves only this helper, not the calling test.
  void index_file(const fs::path& path, int64_t size, const std::string& text) {
    ASSERT_TRUE(db().execute("INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
                             "VALUES (?1, ?2, 'pdf', 'pdf', 'Invoice', ?3, 1, ?4, 1)",
                             path.string(), path.filename().string(), size, text)
                    .ok());
  }
  CalendarDate today() const { return local_today(clock); }
  // Stamps the rows it returns, so an unforced second call passes them over.
  std::vector<MissingDocument> missing(bool force = false) {
    auto list = missing_deadline_documents(db(), today(), force, clock);
    EXPECT_TRUE(list.ok());
    return list ? *list : std::vector<MissingDocument>{};
  }
  // Works out the roots from the candidates with no watched folders, so files have to lie in the
  // usual folders, a cloud drive or near the old path.
  std::vector<DeadlineMove> search(const std::vector<MissingDocument>& candidates) {
    return find_moved_documents(candidates, moved_document_roots(home(), {}, candidates), home(), desktop_search,
                                placeholders);
  }
  // The path must name a readable regular file that is not marked as a placeholder, as the result
  // is dereferenced unchecked.
  std::string fingerprint_of(const fs::path& path) const {
    return deadline_file_fingerprint(path, placeholders)->fingerprint;
  }

  TestDatabase fixture;
  testing::FakeClock clock{kNow};
  testing::FakeDesktopSearch desktop_search;
  testing::FakeCloudPlaceholders placeholders;
};

// One row for each outcome: a present file, one looked for 5 hours ago (under the limit of 6), one
// looked for 7 hours ago, and one missing for 31 days (over the limit of 30).
TEST_F(MovedDocuments, CandidatesAreMissingDocumentsDueToBeLookedFor) {
  const fs::path present = write("Documents/present.pdf", "x");
  add_row(present);
  const int64_t recent = add_row(home() / "gone/recent.pdf", {}, {}, kNow - 5 * kHour);
  const int64_t due = add_row(home() / "gone/due.pdf", {}, {}, kNow - 7 * kHour);
  const int64_t long_gone = add_row(home() / "gone/long.pdf", {}, {}, {}, kNow - 31 * 24 * kHour);

  auto found = missing();
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].id, due);
  // Both columns hold the clock's time, since missing_since was unset before the lookup.
  EXPECT_EQ(fixture.texts("SELECT looked_at || ' ' || missing_since FROM deadlines WHERE id = " + std::to_string(due)),
            std::vector<std::string>{std::to_string(kNow) + " " + std::to_string(kNow)});
  EXPECT_EQ(fixture.texts("SELECT COALESCE(missing_since, '-') FROM deadlines WHERE id = " + std::to_string(recent)),
            std::vector<std::string>{"-"});  // skipped rows are not stamped

  // Forcing brings back the two rows held back by the limits and also the one stamped a moment
  // ago; the present document stays out.
  std::vector<int64_t> forced;
  for (const auto& c : missing(true)) forced.push_back(c.id);
  EXPECT_EQ(forced, (std::vector<int64_t>{recent, due, long_gone}));
}

TEST_F(MovedDocuments, FingerprintCoversTheFirst64MiBOfRegularFilesOnly) {
  const fs::path large = home() / "large.bin";
  {
    std::ofstream out(large, std::ios::binary);
    std::string chunk(1 << 20, '\0');
    // The pattern repeats every 251 bytes, so the content does not line up with power-of-two block
    // sizes.
    for (size_t i = 0; i < chunk.size(); ++i) chunk[i] = static_cast<char>((i * 131) % 251);
    // 64 chunks of 1 MiB make 67,108,864 bytes, exactly the part that is hashed.
    for (int i = 0; i < 64; ++i) out << chunk;
    out << 'x';  // one byte past the fingerprinted part
  }
  fs::copy_file(large, home() / "first.bin");
  // Cutting the copy back to the prefix gives a file whose full digest is the expected one;
  // hashing the extra byte of the large file would give a different digest.
  fs::resize_file(home() / "first.bin", 67'108'864);
  const auto print = deadline_file_fingerprint(large, placeholders);
  ASSERT_TRUE(print);
  EXPECT_EQ(print->fingerprint, testing::b3sum_hex(home() / "first.bin").substr(0, 32));
  // The extra byte is counted in the size although it is not hashed.
  EXPECT_EQ(print->size, 67'108'865u);

  const fs::path empty = write("empty.txt", "");
  // An empty file still has a fingerprint, the digest of no bytes.
  EXPECT_EQ(deadline_file_fingerprint(empty, placeholders)->fingerprint, blake3_hex("").substr(0, 32));
  EXPECT_FALSE(deadline_file_fingerprint(home(), placeholders));  // a folder
  // The path exists but is a character device, which the regular-file check turns away before any
  // read.
  EXPECT_FALSE(deadline_file_fingerprint("/dev/null", placeholders));
  placeholders.add(empty);
  EXPECT_FALSE(deadline_file_fingerprint(empty, placeholders));  // reading would download it
}

TEST_F(MovedDocuments, ANameAloneMatchesOnlyAUniqueNameWithAnyKnownSize) {
  write("Documents/Bills/power.pdf", "changed since");
  // The row has neither fingerprint nor size and the index does not know the path, so the name is
  // the only evidence.
  const int64_t id = add_row(home() / "Downloads/power.pdf");
  EXPECT_EQ(search(missing()), (std::vector<DeadlineMove>{
                                   {(home() / "Downloads/power.pdf").string(), id,
                                    (home() / "Documents/Bills/power.pdf").string()}}));

  write("Desktop/power.pdf", "another");  // the same name twice: no match
  // Two hits now share the name, so neither is taken. The lookup is forced because the first one
  // stamped the row.
  EXPECT_TRUE(search(missing(true)).empty());
}

// The name is unique, but the index recorded 4 bytes for the old path and the file found has 38,
// so the match is refused.
TEST_F(MovedDocuments, ANameOnlyMatchMustAgreeWithTheIndexedSize) {
  write("Documents/report 2026.pdf", "an unrelated document of the same name");
  const fs::path old_path = home() / "Downloads/report 2026.pdf";
  index_file(old_path, 4, "bill");
  add_row(old_path);
  EXPECT_TRUE(search(missing()).empty());
}

TEST_F(MovedDocuments, AFingerprintMatchesBySizeAndContentOrAPlaceholderByName) {
  const fs::path old_path = home() / "Downloads/bill.pdf";
  const fs::path copy = write("Documents/renamed.pdf", "bill content");
  write("Documents/other.pdf", "bill_content");  // same size, other content
  const std::string print = fingerprint_of(copy);
  // "bill content" has 12 bytes, the size stored in the row. The other file has 12 bytes as well,
  // so only the digest tells the two apart.
  const int64_t id = add_row(old_path, print, 12);
  // The kind differs from that of the first row; the same fingerprint without a size must not lead
  // to the copy.
  const int64_t unsized = add_row(home() / "Downloads/unsized.pdf", print, {}, {}, {}, "expiry");
  auto moves = search(missing());
  ASSERT_EQ(moves.size(), 1u);  // the row without a size is never matched
  EXPECT_EQ(moves[0].id, id);
  EXPECT_EQ(moves[0].new_path, copy.string());
  (void)unsized;

  // A placeholder is matched by size and name (letter case aside) without being read.
  const fs::path cloud = write("Documents/Cloud/BILL.PDF", "not the bill");
  placeholders.add(cloud);
  // With the copy gone only the placeholder can match. Its text also has 12 bytes but differs from
  // the bill, so a match shows that its content was not compared.
  fs::remove(copy);
  moves = search(missing(true));
  ASSERT_EQ(moves.size(), 1u);
  EXPECT_EQ(moves[0].new_path, cloud.string());
}

// Each place falls under a different rule: a git working copy, a dependency folder, a hidden
// folder, a package bundle, and a folder nine levels below the root Documents, one more than the
// walk enters.
TEST_F(MovedDocuments, FoldersTheWalkSkipsAreReachedOnlyThroughDesktopSearch) {
  write("Documents/proj/.git/HEAD", "ref");
  const std::vector<std::string> places = {"Documents/proj/x/a.pdf",   "Documents/node_modules/b.pdf",
                                           "Documents/.hidden/c.pdf",     "Documents/Tool.app/d.pdf",
                                           "Documents/1/2/3/4/5/6/7/8/9/e.pdf"};
  std::vector<MissingDocument> candidates;
  for (const std::string& place : places) {
    const fs::path file = write(place, "content of " + place);
    // The rows point to Downloads, so the old location gives the walk no root near the hidden
    // places.
    add_row(home() / "Downloads" / file.filename());
  }
  candidates = missing();
  ASSERT_EQ(candidates.size(), places.size());
  EXPECT_TRUE(search(candidates).empty());
  // Hits of the desktop index are not put through the folder rules of the walk, so the same five
  // files become reachable, each by its unique name.
  for (const std::string& place : places) desktop_search.add(home() / place, 1);
  EXPECT_EQ(search(candidates).size(), places.size());
}

// Covers each way a folder is left out. Taxes lies inside Documents, "Work OneDrive" only ends
// with a drive name, and Projects is a third ancestor where two are taken. The document directly
// in home and the one outside home add nothing.
TEST_F(MovedDocuments, RootsHoldNoFolderInsideAnother) {
  for (const char* folder : {"Documents/Taxes", "Desktop", "OneDrive - Work", "Library/Mobile Documents/com~apple~CloudDocs",
                             "Work OneDrive", "Projects/A/B"}) {
    fs::create_directories(home() / folder);
  }
  const std::vector<MissingDocument> candidates = {{1, (home() / "Projects/A/B/bill.pdf").string(), {}, {}, {}},
                                                   {2, (home() / "top.pdf").string(), {}, {}, {}},
                                                   {3, "/elsewhere/x/y.pdf", {}, {}, {}}};
  const auto roots = moved_document_roots(home(), {(home() / "Documents/Taxes").string()}, candidates);
  // Of the two ancestors Projects/A/B and Projects/A only the outer one stays, and the result is
  // in path order.
  EXPECT_EQ(roots, (std::vector<fs::path>{home() / "Desktop", home() / "Documents",
                                          home() / "Library/Mobile Documents/com~apple~CloudDocs",
                                          home() / "OneDrive - Work", home() / "Projects/A"}));
  // The walk would not enter Library from above, yet the iCloud folder inside it is reached
  // because it is a root of its own.
  EXPECT_TRUE(is_skipped_folder_name("Library"));
  EXPECT_TRUE(is_skipped_folder_name("Photos.photoslibrary"));
  EXPECT_FALSE(is_skipped_folder_name("Taxes"));
}

TEST_F(MovedDocuments, RelinkingRepointsOrMergesIntoATwin) {
  const fs::path old_path = home() / "Downloads/bill.pdf";
  const fs::path new_path = write("Bills/bill.pdf", "bill");
  const int64_t moved = add_row(old_path, {}, {}, {}, kNow);
  const int64_t kept = add_row(home() / "gone.pdf", {}, {}, {}, kNow);
  ASSERT_TRUE(db().execute("UPDATE deadlines SET reminded = '7,' WHERE id = ?1", moved).ok());
  // The second move leads from a path to itself; it changes no path but still clears
  // missing_since. The document does not exist there, so relinking does not depend on the disk.
  ASSERT_TRUE(relink_moved_deadlines(db(), {{old_path.string(), moved, new_path.string()},
                                            {(home() / "gone.pdf").string(), kept, (home() / "gone.pdf").string()}})
                  .ok());
  EXPECT_EQ(fixture.texts("SELECT path || ' ' || COALESCE(missing_since, '-') FROM deadlines ORDER BY id"),
            (std::vector<std::string>{new_path.string() + " -", (home() / "gone.pdf").string() + " -"}));

  // A row of the same kind and date already at the new path takes over the moved row's marks.
  const int64_t again = add_row(old_path);
  // This row has the same kind and date as the first one, which already sits at the new path, so
  // moving it there makes them twins.
  ASSERT_TRUE(db().execute("UPDATE deadlines SET reminded = '1,' WHERE id = ?1", again).ok());
  ASSERT_TRUE(db().execute("UPDATE deadlines SET reminded = '3,' WHERE id = ?1", moved).ok());
  ASSERT_TRUE(relink_moved_deadlines(db(), {{old_path.string(), again, new_path.string()}}).ok());
  // The twin keeps its id and its own mark first, then gets the mark of the moved row: '3,' and
  // '1,' become '3,1,'. The moved row is gone.
  EXPECT_EQ(fixture.texts("SELECT id || ' ' || reminded FROM deadlines WHERE path = '" + new_path.string() + "'"),
            std::vector<std::string>{std::to_string(moved) + " 3,1,"});
  EXPECT_TRUE(fixture.texts("SELECT id FROM deadlines WHERE id = " + std::to_string(again)).empty());
}

// The deadline and the file index row are relinked separately: the deadline moves in both halves,
// the index row only in the second.
TEST_F(MovedDocuments, AnUnrelatedIndexedFileAtTheNewPathKeepsItsRecord) {
  const fs::path old_path = home() / "Downloads/scan.pdf";
  const fs::path new_path = write("Documents/scan.pdf", "an unrelated scan");
  index_file(old_path, 4, "the bill");
  index_file(new_path, 17, "the unrelated scan's text");
  const int64_t id = add_row(old_path);
  ASSERT_TRUE(relink_moved_deadlines(db(), {{old_path.string(), id, new_path.string()}}).ok());
  // Both index rows stay as they were; overwriting the one at the new path would lose the text of
  // the unrelated scan.
  EXPECT_EQ(fixture.texts("SELECT path || ' ' || text FROM files ORDER BY id"),
            (std::vector<std::string>{old_path.string() + " the bill", new_path.string() + " the unrelated scan's text"}));
  EXPECT_EQ(fixture.texts("SELECT path FROM deadlines"), std::vector<std::string>{new_path.string()});

  // Without a record of its own at the new path, the index row follows the document.
  const fs::path moved_again = write("Archive/scan.pdf", "x");
  // The move names the first old path again, because that is where the index row was left.
  ASSERT_TRUE(relink_moved_deadlines(db(), {{old_path.string(), id, moved_again.string()}}).ok());
  EXPECT_EQ(fixture.texts("SELECT path FROM files ORDER BY id"),
            (std::vector<std::string>{moved_again.string(), new_path.string()}));
}

TEST_F(MovedDocuments, LocateDateSearchesForOneDocumentWithoutTheLimits) {
  const fs::path present = write("Documents/present.pdf", "x");
  const int64_t here = add_row(present);
  const fs::path moved = write("Documents/Taxes/form.pdf", "form");
  // Both stamps would rule this row out in an unforced lookup.
  const int64_t gone = add_row(home() / "Downloads/form.pdf", {}, {}, kNow, kNow - 40 * 24 * kHour);
  // The state takes over the database, so the fixture's db() is not used from here on and the
  // final check reads through the state.
  AppState state(std::move(fixture.db()), default_settings(home()));

  auto answer = locate_date(state, here, home(), clock, desktop_search, placeholders);
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, std::nullopt);  // not missing
  answer = locate_date(state, gone, home(), clock, desktop_search, placeholders);
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(*answer, moved.string());  // looked for minutes ago and missing for 40 days: searched anyway
  // Locked only after both calls, since locate_date takes this lock itself.
  DbGuard db = state.lock_db();
  auto path = db->prepare("SELECT path FROM deadlines WHERE id = ?1");
  ASSERT_TRUE(path.ok());
  path->bind(1, gone);
  ASSERT_TRUE(*path->step());
  EXPECT_EQ(path->text(0), moved.string());
}

}  // namespace
}  // namespace quorvel
