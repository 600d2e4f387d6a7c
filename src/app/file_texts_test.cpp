/*
 * Puts four rows into a temporary database and checks which ones load_file_texts returns, and that
 * a failing query gives an error.
 */
#include "app/file_texts.h"

#include <gtest/gtest.h>

#include "support/test_database.h"

namespace quorvel {
namespace {

using Row = std::pair<std::string, std::optional<std::string>>;

TEST(LoadFileTexts, EveryNonFolderRowWithAbsentTexts) {
  testing::TestDatabase fixture;
  const Database& db = fixture.db();
  const char* insert =
      "INSERT INTO files (path, name, ext, kind, category, size, modified, text, seen_at) "
      "VALUES (?1, 'n', '', ?2, 'File', 1, 0, ?3, 0)";
  ASSERT_TRUE(db.execute(insert, "/a.pdf", "pdf", "Invoice 42"));
  ASSERT_TRUE(db.execute(insert, "/dir", "folder", nullptr));
  ASSERT_TRUE(db.execute(insert, "/b.png", "image", nullptr));
  // An empty text must come back as an empty string, distinct from the absent text of the image.
  ASSERT_TRUE(db.execute(insert, "/c.txt", "document", ""));
  const auto rows = load_file_texts(db);
  ASSERT_TRUE(rows.ok()) << rows.error().message;
  EXPECT_EQ(*rows, (std::vector<Row>{{"/a.pdf", "Invoice 42"}, {"/b.png", std::nullopt}, {"/c.txt", ""}}));

  // With the table gone the query itself fails, which must not look like an empty index.
  ASSERT_TRUE(db.exec("DROP TABLE files_fts; DROP TABLE files"));
  EXPECT_FALSE(load_file_texts(db).ok());  // the database's error, no partial list
}

}  // namespace
}  // namespace quorvel
