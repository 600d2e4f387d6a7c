/*
 * Checks statement reuse from outside, through a Database on a temporary file. The fixture makes a
 * three-row table, numbers() runs a query and collects its first column, and live_statements()
 * asks SQLite how many compiled statements the connection holds. The tests cover reuse of one
 * text, the same text nested in itself, table changes, eviction, and closing while a statement is
 * still borrowed.
 */
#include "app/db/statement_cache.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/db/database.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

class KeptStatements : public ::testing::Test {
 protected:
  KeptStatements() {
    auto opened = open_database(home.path("kept.db"));
    EXPECT_TRUE(opened.ok());
    db = std::move(*opened);
    EXPECT_TRUE(db.exec("CREATE TABLE t (n INTEGER, label TEXT); INSERT INTO t VALUES (1, 'a'), (2, 'b'), (3, 'c');"));
  }
  int live_statements() const {
    int count = 0;
    // Passing null starts the walk at the connection's first statement. Idle kept statements count
    // as well as running ones, which is what makes reuse visible.
    for (sqlite3_stmt* s = sqlite3_next_stmt(db.handle(), nullptr); s; s = sqlite3_next_stmt(db.handle(), s)) ++count;
    return count;
  }
  std::vector<int64_t> numbers(const std::string& sql) {
    std::vector<int64_t> out;
    EXPECT_TRUE(db.for_each_row(sql, [&](const Statement& row) { out.push_back(row.integer(0)); }));
    return out;
  }

  // Declared before db, so it is destroyed after it: the connection closes while its home still
  // exists.
  testing::TempHome home;
  Database db;
};

TEST_F(KeptStatements, ARepeatedStatementIsCompiledOnceAndStartsCleanEachTime) {
  // A baseline, so that statements left from the fixture's set-up don't count; ten equal queries
  // may then add just one.
  const int before = live_statements();
  for (int i = 0; i < 10; ++i) EXPECT_EQ(numbers("SELECT n FROM t ORDER BY n"), (std::vector<int64_t>{1, 2, 3}));
  EXPECT_EQ(live_statements(), before + 1);

  {  // left after one row, with a value bound
    // Both uses of ?1 share one bound value. With "c" the first row is 3; unbound, ?1 is NULL and
    // every row matches, so a leftover value would show as missing rows.
    auto half = db.prepare("SELECT n FROM t WHERE label = ?1 OR ?1 IS NULL ORDER BY n");
    ASSERT_TRUE(half.ok());
    half->bind(1, "c");
    ASSERT_TRUE(*half->step());
    EXPECT_EQ(half->integer(0), 3);
  }
  // Reset and unbound: every row again, the old value gone.
  EXPECT_EQ(numbers("SELECT n FROM t WHERE label = ?1 OR ?1 IS NULL ORDER BY n"), (std::vector<int64_t>{1, 2, 3}));
}

TEST_F(KeptStatements, TheSameTextInsideItsOwnRowsGetsASecondStatement) {
  std::vector<int64_t> pairs;
  ASSERT_TRUE(db.for_each_row("SELECT n FROM t ORDER BY n", [&](const Statement& outer) {
    // The outer statement is still being stepped here, so reusing it would disturb its position.
    // Outer row 2 with inner row 3 gives 23.
    for (const int64_t inner : numbers("SELECT n FROM t ORDER BY n")) pairs.push_back(outer.integer(0) * 10 + inner);
  }));
  EXPECT_EQ(pairs, (std::vector<int64_t>{11, 12, 13, 21, 22, 23, 31, 32, 33}));
}

TEST_F(KeptStatements, KeptStatementsFollowChangesOfTheTablesAndMakeWayForNewOnes) {
  EXPECT_EQ(numbers("SELECT count(*) FROM t"), (std::vector<int64_t>{3}));
  ASSERT_TRUE(db.exec("DROP TABLE t; CREATE TABLE t (n INTEGER); INSERT INTO t VALUES (7);"));
  EXPECT_EQ(numbers("SELECT count(*) FROM t"), (std::vector<int64_t>{1}));

  // 300 different texts go well past the limit of 128 checked below, so older statements must have
  // been finalized.
  for (int i = 0; i < 300; ++i) EXPECT_EQ(numbers("SELECT " + std::to_string(i)), (std::vector<int64_t>{i}));
  EXPECT_LE(live_statements(), 128);
  EXPECT_EQ(numbers("SELECT n FROM t"), (std::vector<int64_t>{7}));
}

TEST_F(KeptStatements, ClosingTheConnectionReleasesTheFileOnceTheLastStatementInUseEnds) {
  EXPECT_EQ(numbers("SELECT n FROM t ORDER BY n").size(), 3u);
  {
    auto in_use = db.prepare("SELECT n FROM t ORDER BY n");
    ASSERT_TRUE(in_use.ok());
    // Closes the first connection while in_use is still borrowed; the end of this block then gives
    // back the last statement.
    db = Database();
  }
  const auto file = home.path("kept.db");
  for (const auto& fd : std::filesystem::directory_iterator("/proc/self/fd")) {
    std::error_code ignored;
    // A link that can't be read yields an empty path, which differs from the file and passes.
    EXPECT_NE(std::filesystem::read_symlink(fd.path(), ignored), file) << "the database is still open";
  }
}

}  // namespace
}  // namespace quorvel
