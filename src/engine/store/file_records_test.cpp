/*
 * Runs repoint_file_records against a fresh test database and compares what the tables hold
 * afterwards: index and full-text rows, dated reminders, hints and paid marks. Each test seeds
 * rows, through index_file or plain SQL, makes a move and reads the rows back as joined text, so
 * that one comparison covers several columns. The paths are plain strings; the tests create no
 * files for them.
 */
#include "engine/store/file_records.h"

#include <gtest/gtest.h>

#include "engine/index/file_index.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

using testing::TestDatabase;

// Returns the new row's id, by which a test can tell a renamed row from one written anew. The name
// is the path's last part, "/h/Docs/A.pdf" giving "A.pdf".
int64_t index_file(const Database& db, const std::string& path, const std::string& text) {
  FileIndexRecord r;
  r.path = path;
  r.name = std::filesystem::path(path).filename().string();
  r.ext = "pdf";
  r.kind = FileKind::Pdf;
  r.category = "Invoice";
  r.text = text;
  return *record_file(db, r);
}

TEST(RepointFileRecords, IndexRowFollowsTheMoveAndReplacesAStaleOne) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  const int64_t moved = index_file(db, "/h/Downloads/a.pdf", "quarterly figures");
  index_file(db, "/h/Docs/A.pdf", "something stale");
  ASSERT_TRUE(repoint_file_records(db, "/h/Downloads/a.pdf", "/h/Docs/A.pdf", FullTextRow::rewrite).ok());

  // One row is left and it carries the moved file's id: the stale row went, and the other was
  // renamed in place.
  EXPECT_EQ(fixture.texts("SELECT id || ' ' || path || ' ' || name FROM files"),
            std::vector<std::string>{std::to_string(moved) + " /h/Docs/A.pdf A.pdf"});
  EXPECT_EQ(fixture.texts("SELECT rowid || ' ' || name || ' ' || path FROM files_fts"),
            std::vector<std::string>{std::to_string(moved) + " A.pdf /h/Docs/A.pdf"});
  // The dropped row's text must leave the search too, or a word of the replaced document would
  // still find something.
  EXPECT_TRUE(fixture.texts("SELECT rowid FROM files_fts WHERE files_fts MATCH 'stale'").empty());

  // With both paths the same, the row at new_path is the very one being moved, so dropping it as
  // stale would lose the file's index entry.
  ASSERT_TRUE(repoint_file_records(db, "/h/Docs/A.pdf", "/h/Docs/A.pdf", FullTextRow::rewrite).ok());
  EXPECT_EQ(fixture.texts("SELECT path FROM files"), std::vector<std::string>{"/h/Docs/A.pdf"});
}

TEST(RepointFileRecords, RemindersAndHintsFollowUnlessTheyWouldCollide) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  // Both paths hold the same 'due' reminder, while 'expiry' exists at the old path alone: one row
  // collides and one is free to move.
  ASSERT_TRUE(db.exec("INSERT INTO deadlines (path, kind, date, what, created) VALUES "
                      "('/h/old.pdf', 'due', '2024-05-01', 'Pay', 1), ('/h/old.pdf', 'expiry', '2025-01-01', 'Ends', 1), "
                      "('/h/new.pdf', 'due', '2024-05-01', 'Pay', 1);"
                      "INSERT INTO ai_hints VALUES ('/h/old.pdf', 1, '/h/Docs', 'bill', 1, 1);")
                  .ok());
  ASSERT_TRUE(repoint_file_records(db, "/h/old.pdf", "/h/new.pdf", FullTextRow::rewrite).ok());
  EXPECT_EQ(fixture.texts("SELECT path || ' ' || kind FROM deadlines ORDER BY id"),
            (std::vector<std::string>{"/h/old.pdf due", "/h/new.pdf expiry", "/h/new.pdf due"}));
  EXPECT_EQ(fixture.texts("SELECT path FROM ai_hints"), std::vector<std::string>{"/h/new.pdf"});
  // Neither path was indexed, and the move must not create an index row.
  EXPECT_TRUE(fixture.texts("SELECT path FROM files").empty());
}

// A paid copy that moves keeps naming the bills it paid, and a bill it settled itself stays its
// own: the bills view shows who paid it, and announces only bills another document paid.
TEST(RepointFileRecords, BillsPaidByTheFileNameItWhereItGoes) {
  TestDatabase fixture;
  const auto& db = fixture.db();
  ASSERT_TRUE(db.exec("INSERT INTO deadlines (path, kind, date, what, created, dismissed, paid_by) VALUES "
                      "('/h/NW-2027-003.pdf', 'due', '2027-03-01', 'Bill', 1, 1, '/h/Downloads/NW-2027-003 paid.pdf'), "
                      "('/h/Downloads/NW-2027-003 paid.pdf', 'due', '2027-03-01', 'Bill', 1, 1, "
                      "'/h/Downloads/NW-2027-003 paid.pdf'), "
                      "('/h/other.pdf', 'due', '2027-03-02', 'Bill', 1, 1, '/h/Downloads/other paid.pdf')")
                  .ok());
  ASSERT_TRUE(repoint_file_records(db, "/h/Downloads/NW-2027-003 paid.pdf", "/h/Finance/NW-2027-003 paid.pdf",
                                   FullTextRow::rewrite)
                  .ok());
  // The second row changes in both columns, as the moved file is its path and its payer. The third
  // names another payer and keeps it.
  EXPECT_EQ(fixture.texts("SELECT path || ' <- ' || paid_by FROM deadlines ORDER BY id"),
            (std::vector<std::string>{"/h/NW-2027-003.pdf <- /h/Finance/NW-2027-003 paid.pdf",
                                      "/h/Finance/NW-2027-003 paid.pdf <- /h/Finance/NW-2027-003 paid.pdf",
                                      "/h/other.pdf <- /h/Downloads/other paid.pdf"}));
}

}  // namespace
}  // namespace quorvel
