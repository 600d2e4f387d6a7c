/*
 * Covers the limit and each kind of path that must give none, using real files in a temporary
 * home.
 */
#include "util/file_prefix.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

TEST(ReadFilePrefix, ReadsAtMostTheLimitOfRegularFilesOnly) {
  testing::TempHome home;
  const auto file = home.write("a.txt", "0123456789");
  EXPECT_EQ(read_file_prefix(file, 4), "0123");
  EXPECT_EQ(read_file_prefix(file, 100), "0123456789");
  // An empty file gives an empty text, not none, so it can be told from an unreadable one.
  EXPECT_EQ(read_file_prefix(home.write("empty", ""), 10), "");
  EXPECT_EQ(read_file_prefix(home.path("missing"), 10), std::nullopt);
  // A folder can be opened for reading, so the file-type check has to refuse it.
  EXPECT_EQ(read_file_prefix(home.home(), 10), std::nullopt);
  const auto fifo = home.path("pipe");
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  EXPECT_EQ(read_file_prefix(fifo, 10), std::nullopt);  // returns at once instead of waiting for a writer
}

}  // namespace
}  // namespace quorvel
