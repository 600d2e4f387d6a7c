/*
 * Runs the file index against a test database and checks both tables: `files` through files_row,
 * `files_fts` through fts_match. The tests start from one invoice record and change copies of it,
 * so keeping the path means updating the same row and changing it means adding another. They cover
 * searching, updating with absent values, refreshing a removed row and filling in missing
 * full-text rows.
 */
#include "engine/index/file_index.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// Tests that record this twice hit the same row, because the path is the conflict key of the
// upsert.
FileIndexRecord invoice_record() {
  FileIndexRecord r;
  r.path = "/h/Downloads/inv-204.pdf";
  r.name = "inv-204.pdf";
  r.ext = "pdf";
  r.kind = FileKind::Pdf;
  r.category = "Invoices";
  r.vendor = "Zentrova";
  r.project = "Zentrova GmbH";
  r.size = 48213;
  r.modified = 1'700'000'000;
  r.hash = "ab12";
  r.text = "Rechnung für Beratungsleistungen, zahlbar bis März";
  r.seen_at = 1'700'000'100;
  return r;
}

// Row ids of the full-text rows matching the query.
std::vector<int64_t> fts_match(const Database& db, const std::string& query) {
  std::vector<int64_t> ids;
  auto stmt = db.prepare("SELECT rowid FROM files_fts WHERE files_fts MATCH ?1 ORDER BY rowid");
  stmt->bind(1, query);
  while (*stmt->step()) ids.push_back(stmt->integer(0));
  return ids;
}

// Joins the columns with '|' so one comparison covers them all. NULL is spelled out to tell it
// from an empty string; an unknown id gives "".
std::string files_row(const Database& db, int64_t id) {
  auto stmt = db.prepare(
      "SELECT category || '|' || COALESCE(project, 'NULL') || '|' || COALESCE(hash, 'NULL') || '|' || "
      "COALESCE(text, 'NULL') || '|' || seen_at FROM files WHERE id = ?1");
  stmt->bind(1, id);
  return *stmt->step() ? stmt->text(0) : "";
}

TEST(FileIndex, RecordedFilesAreFoundByFullTextSearch) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  // A second row without vendor, project or text, and with another name and path, holds none of
  // the words searched below. Each search must therefore return the invoice's id alone.
  auto other = record_file(db, [] {
    FileIndexRecord r = invoice_record();
    r.path = "/h/Downloads/photo.jpg";
    r.name = "photo.jpg";
    r.vendor.reset();
    r.project.reset();
    r.text.reset();
    return r;
  }());
  ASSERT_TRUE(other.ok()) << other.error().message;
  auto id = record_file(db, invoice_record());
  ASSERT_TRUE(id.ok()) << id.error().message;
  EXPECT_NE(*id, *other);
  // "marz" has to find "März" and the lower-case words their capitalised forms, so the index must
  // ignore accents and case. The inner quotes make inv-204 a phrase, as a bare hyphen is not part
  // of a word in the query syntax.
  for (const char* word : {"beratungsleistungen", "marz", "zentrova", "\"inv-204\""}) {
    EXPECT_EQ(fts_match(db, word), std::vector<int64_t>{*id}) << word;
  }
}

TEST(FileIndex, AbsentTextAndHashKeepTheStoredOnes) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const int64_t id = *record_file(db, invoice_record());
  FileIndexRecord again = invoice_record();
  again.text.reset();
  again.hash.reset();
  again.category = "Invoice";  // no plan this time: the category's display word
  again.project.reset();
  again.seen_at = 1'700'000'500;
  auto second = record_file(db, again);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(*second, id);
  // The hash and text survive from the first record, while the absent project becomes NULL and
  // seen_at moves on to the second run's time.
  EXPECT_EQ(files_row(db, id), "Invoice|NULL|ab12|Rechnung für Beratungsleistungen, zahlbar bis März|1700000500");
  EXPECT_EQ(fts_match(db, "beratungsleistungen"), std::vector<int64_t>{id});
  EXPECT_EQ(fts_match(db, "category:invoice"), std::vector<int64_t>{id});
  // Finding the old category or project here would mean the first full-text row had outlived the
  // update.
  EXPECT_TRUE(fts_match(db, "category:invoices").empty());
  EXPECT_TRUE(fts_match(db, "project:gmbh").empty());
}

TEST(FileIndex, RefreshingARemovedRowLeavesNoFullTextRow) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const int64_t id = *record_file(db, invoice_record());
  // Only `files` is emptied, so the refresh has nothing to insert and its delete alone must clear
  // the full-text row.
  ASSERT_TRUE(db.exec("DELETE FROM files").ok());
  ASSERT_TRUE(refresh_file_index(db, id).ok());
  EXPECT_TRUE(fts_match(db, "zentrova").empty());
}

// A run stopped between its moves and their full-text rows: the rows come back at the next start,
// and rows that have one keep it.
TEST(FileIndex, RowsWithoutAFullTextRowGetOne) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const int64_t kept = *record_file(db, [] {
    FileIndexRecord r = invoice_record();
    r.path = "/h/Documents/kept.pdf";
    r.name = "kept.pdf";
    return r;
  }());
  // The upsert without its refresh stands for the interrupted run: the row exists but search
  // cannot find it yet.
  const int64_t lost = *upsert_file_record(db, invoice_record());
  ASSERT_EQ(fts_match(db, "zentrova"), std::vector<int64_t>{kept});
  ASSERT_TRUE(add_missing_full_text_rows(db).ok());
  EXPECT_EQ(fts_match(db, "zentrova"), (std::vector<int64_t>{kept, lost}));
  // The second call finds nothing missing, so neither id may appear twice.
  ASSERT_TRUE(add_missing_full_text_rows(db).ok());
  EXPECT_EQ(fts_match(db, "zentrova"), (std::vector<int64_t>{kept, lost}));
}

}  // namespace
}  // namespace quorvel
