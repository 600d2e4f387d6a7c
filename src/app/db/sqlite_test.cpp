/*
 * Checks on a real test database that a transaction ends however its body or COMMIT turns out, and
 * that errors carry the right kind. Failures are provoked with plain SQL: a deferred foreign key,
 * a ROLLBACK behind the Transaction's back and a page limit.
 */
#include "app/db/sqlite.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "support/test_database.h"

namespace quorvel {
namespace {

// A deferred foreign key makes COMMIT itself fail while every statement before it succeeds.
constexpr const char* kDeferredCheck =
    "PRAGMA foreign_keys = ON;"
    "CREATE TABLE parent (id INTEGER PRIMARY KEY);"
    "CREATE TABLE child (parent_id INTEGER REFERENCES parent(id) DEFERRABLE INITIALLY DEFERRED);"
    "CREATE TABLE kept (n INTEGER);";

// Drops the row count, so that the result can be returned straight from a transaction body.
Status insert(const Database& db, const std::string& sql) {
  auto inserted = db.execute(sql);
  return inserted ? Status() : Status(inserted.error());
}

bool in_autocommit(const Database& db) { return sqlite3_get_autocommit(db.handle()) != 0; }

// Each failed transaction is followed by a plain insert into `kept`. Had the transaction stayed
// open, that row would join it and be missing after the reopen.
TEST(Transaction, EveryWayOutEndsItAndTheNextWriteIsKept) {
  testing::TestDatabase fixture;
  ASSERT_TRUE(fixture.db().exec(kDeferredCheck));
  const Database& db = fixture.db();

  // `parent` is empty, so the insert succeeds and the missing parent is noticed only at COMMIT.
  const Status commit_failed = db.transaction([&] { return insert(db, "INSERT INTO child VALUES (1)"); });
  ASSERT_FALSE(commit_failed.ok());
  EXPECT_TRUE(commit_failed.error().message.starts_with("The changes were rolled back: ")) << commit_failed.error().message;
  EXPECT_TRUE(in_autocommit(db));
  ASSERT_TRUE(insert(db, "INSERT INTO kept VALUES (1)"));

  const Status body_failed = db.transaction([&]() -> Status {
    if (auto inserted = insert(db, "INSERT INTO kept VALUES (99)"); !inserted) return inserted;
    return fail("stopped");
  });
  // The body's own error comes back as it was, without the rolled-back prefix that a failed COMMIT
  // gets.
  EXPECT_EQ(body_failed.error().message, "stopped");
  EXPECT_TRUE(in_autocommit(db));
  ASSERT_TRUE(insert(db, "INSERT INTO kept VALUES (2)"));

  // The exception passes through transaction(), and the Transaction's destructor rolls back as the
  // stack unwinds.
  EXPECT_THROW((void)db.transaction([&]() -> Status {
    (void)insert(db, "INSERT INTO kept VALUES (98)");
    throw std::runtime_error("fault");
  }), std::runtime_error);
  EXPECT_TRUE(in_autocommit(db));
  ASSERT_TRUE(insert(db, "INSERT INTO kept VALUES (3)"));

  EXPECT_TRUE(db.transaction([&] { return insert(db, "INSERT INTO kept VALUES (4)"); }));

  fixture.reopen();  // what a later start sees
  // 98 and 99 were written by the bodies that failed, so their absence shows the rollbacks took
  // effect.
  EXPECT_EQ(fixture.texts("SELECT n FROM kept ORDER BY n"), (std::vector<std::string>{"1", "2", "3", "4"}));
  EXPECT_TRUE(fixture.texts("SELECT parent_id FROM child").empty());
}

TEST(Transaction, ACommitAfterSQLiteRolledBackItselfIsAnError) {
  testing::TestDatabase fixture;
  const Database& db = fixture.db();
  auto open = Transaction::begin(db);
  ASSERT_TRUE(open.ok());
  ASSERT_TRUE(db.exec("ROLLBACK"));  // as SQLite does itself on a full disk
  // Autocommit is on again by now, so commit() reports the loss without sending COMMIT.
  const Status committed = open->commit();
  ASSERT_FALSE(committed.ok());
  EXPECT_EQ(committed.error().message, "The changes were rolled back by the database");
  EXPECT_TRUE(in_autocommit(db));
}

// A database at its size limit fails as a full disk does (SQLITE_FULL): the error says so by its
// kind, through a transaction's retry too; any other failure does not.
TEST(SqliteError, AFullDatabaseIsToldByItsKind) {
  testing::TestDatabase fixture;
  const Database& db = fixture.db();
  ASSERT_TRUE(db.exec("CREATE TABLE big (b BLOB)"));
  const auto pages = fixture.texts("PRAGMA page_count");
  ASSERT_EQ(pages.size(), 1u);
  ASSERT_TRUE(db.exec("PRAGMA max_page_count = " + pages[0]));

  // A million bytes need at least 16 pages even at SQLite's largest page size, 65536. Emptying the
  // journal does not raise the limit, so the retry fails too.
  const Status statement = insert(db, "INSERT INTO big VALUES (zeroblob(1000000))");
  ASSERT_FALSE(statement.ok());
  EXPECT_EQ(statement.error().kind, ErrorKind::no_space) << statement.error().message;

  // The body runs twice here: no_space from the first run leads to truncate_journal and one more
  // attempt, whose error is returned.
  const Status transaction = db.transaction([&] { return insert(db, "INSERT INTO big VALUES (zeroblob(1000000))"); });
  ASSERT_FALSE(transaction.ok());
  EXPECT_EQ(transaction.error().kind, ErrorKind::no_space) << transaction.error().message;
  EXPECT_TRUE(in_autocommit(db));

  // This fails while being compiled in prepare(), the next one inside exec(), so both error paths
  // are covered.
  const Status missing_table = insert(db, "INSERT INTO nowhere VALUES (1)");
  ASSERT_FALSE(missing_table.ok());
  EXPECT_EQ(missing_table.error().kind, ErrorKind::failed);
  const Status bad_sql = db.exec("NOT SQL");
  ASSERT_FALSE(bad_sql.ok());
  EXPECT_EQ(bad_sql.error().kind, ErrorKind::failed);
}

}  // namespace
}  // namespace quorvel
