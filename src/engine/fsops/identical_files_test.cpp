/*
 * Checks digests and comparisons on real files in a temporary home, mostly by results that show
 * which steps ran. A file without read permission must still compare by size, and a FIFO must give
 * an error. The two texts of IdenticalExists are compared word for word.
 */
#include "engine/fsops/identical_files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::TempHome;

TEST(HashFileBlake3Hex, EmptyFileHasTheDigestOfNoInput) {
  TempHome home;
  auto digest = hash_file_blake3_hex(home.write("empty", ""));
  ASSERT_TRUE(digest.ok());
  EXPECT_EQ(*digest, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262");
}

TEST(FilesHaveSameContent, ComparesBytes) {
  TempHome home;
  const auto a = home.write("a.txt", "same bytes");
  const auto b = home.write("b.txt", "same bytes");
  const auto c = home.write("c.txt", "SAME BYTES");
  // Starts with the same ten bytes as a, so only its greater length tells the two apart.
  const auto longer = home.write("d.txt", "same bytes and more");
  EXPECT_TRUE(*files_have_same_content(a, b));
  EXPECT_FALSE(*files_have_same_content(a, c));
  EXPECT_FALSE(*files_have_same_content(a, longer));
  EXPECT_FALSE(files_have_same_content(a, home.path("missing")).ok());
}

TEST(FilesHaveSameContent, DifferentSizesNeedNoReading) {
  TempHome home;
  const auto a = home.write("a.txt", "short");
  const auto unreadable = home.write("b.txt", "a little longer");
  // The sizes are 5 and 15 bytes. For an ordinary user opening this file now fails, so an ok
  // result shows that no content was read.
  std::filesystem::permissions(unreadable, std::filesystem::perms::none);
  auto same = files_have_same_content(a, unreadable);
  ASSERT_TRUE(same.ok()) << same.error().message;
  EXPECT_FALSE(*same);
}

TEST(FilesHaveSameContent, SpecialFilesAreAnErrorNotAWait) {
  TempHome home;
  const auto fifo = home.path("pipe");
  // A plain open of a FIFO for reading waits for a writer, and none ever comes here.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const auto empty = home.write("empty", "");
  EXPECT_FALSE(files_have_same_content(empty, fifo).ok());
  auto digest = hash_file_blake3_hex(fifo);
  ASSERT_FALSE(digest.ok());
  EXPECT_EQ(digest.error().message, "Not a regular file");
}

TEST(IdenticalExists, NamesThePath) {
  const IdenticalExists error{"/home/u/Docs/a.pdf"};
  EXPECT_EQ(error.message(), "An identical file already exists at /home/u/Docs/a.pdf");
  EXPECT_EQ(error.debug_text(), "IdenticalExists(/home/u/Docs/a.pdf)");
}

}  // namespace
}  // namespace quorvel
