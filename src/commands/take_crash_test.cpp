/*
 * Checks when a crash record is returned and when its file is deleted, using a temporary home
 * folder.
 */
#include "commands/take_crash.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

TEST(TakeCrash, OnlyAReadableUtf8RecordIsTakenAndDeleted) {
  testing::TempHome home;
  const auto record = home.path("last-crash.txt");
  EXPECT_EQ(take_crash_record(std::nullopt), std::nullopt);
  // The path is set, but nothing has been written there yet.
  EXPECT_EQ(take_crash_record(record), std::nullopt);

  // The bytes 0xff and 0xfe never occur in UTF-8.
  home.write("last-crash.txt", "Error: \xff\xfe");
  EXPECT_EQ(take_crash_record(record), std::nullopt);
  EXPECT_TRUE(std::filesystem::exists(record));  // an unreadable record stays

  home.write("last-crash.txt", "  Thread: main\n");
  EXPECT_EQ(take_crash_record(record), "  Thread: main\n");
  EXPECT_FALSE(std::filesystem::exists(record));
}

}  // namespace
}  // namespace quorvel
