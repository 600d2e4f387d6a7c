#include "app/file_texts.h"

#include <gtest/gtest.h>

#include <memory>

namespace quorvel {
namespace {

TEST(LoadFileTexts, EveryNonFolderRowWithAbsentTexts) {
  sqlite3* raw = nullptr;
  ASSERT_EQ(sqlite3_open(":memory:", &raw), SQLITE_OK);
  std::unique_ptr<sqlite3, int (*)(sqlite3*)> db(raw, sqlite3_close);
  EXPECT_FALSE(load_file_texts(db.get()).ok());  // no table yet: the database's error

  ASSERT_EQ(sqlite3_exec(db.get(),
                         "CREATE TABLE files (path TEXT, kind TEXT, text TEXT);"
                         "INSERT INTO files VALUES ('/a.pdf', 'pdf', 'Invoice 42');"
                         "INSERT INTO files VALUES ('/dir', 'folder', NULL);"
                         "INSERT INTO files VALUES ('/b.png', 'image', NULL);"
                         "INSERT INTO files VALUES ('/c.txt', 'document', '');",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  const auto rows = load_file_texts(db.get());
  ASSERT_TRUE(rows.ok()) << rows.error().message;
  ASSERT_EQ(rows->size(), 3u);
  EXPECT_EQ((*rows)[0], (std::pair<std::string, std::optional<std::string>>{"/a.pdf", "Invoice 42"}));
  EXPECT_EQ((*rows)[1], (std::pair<std::string, std::optional<std::string>>{"/b.png", std::nullopt}));
  EXPECT_EQ((*rows)[2], (std::pair<std::string, std::optional<std::string>>{"/c.txt", ""}));
}

}  // namespace
}  // namespace quorvel
