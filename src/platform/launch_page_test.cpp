// The launch page: private whatever was at its place before, and never written through a link.
#include "platform/launch_page.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

constexpr const char* kAddress = "http://127.0.0.1:9/launch/0123456789abcdef";

// Uses lstat, so a link would report its own mode and not its target's. A path that can't be
// examined gives 0, which matches none of the modes expected here.
unsigned mode_of(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 ? info.st_mode & 0777 : 0;
}

TEST(LaunchPage, AnEarlierPageOfAWiderModeIsMadePrivateAndRewritten) {
  testing::TempHome folder;
  const auto earlier = folder.write("launch.html", "an earlier page, much longer than the new one will be ... ... ...");
  ::chmod(earlier.c_str(), 0644);
  auto page = write_launch_page(folder.home(), kAddress);
  ASSERT_TRUE(page) << page.error().message;
  EXPECT_EQ(*page, earlier);
  // The mode passed to open counts only for a file it creates, so this file would still be 0644
  // without the fchmod.
  EXPECT_EQ(mode_of(*page), 0600u);
  const std::string text = testing::read_text_file(*page);
  // The closing quote is part of the search, so an address with anything added at its end fails
  // too.
  EXPECT_NE(text.find(std::string("content=\"0;url=") + kAddress + "\""), std::string::npos) << text;
  EXPECT_EQ(text.find("earlier"), std::string::npos) << text;
}

TEST(LaunchPage, ALinkAtItsPlaceIsNotFollowed) {
  testing::TempHome folder;
  const auto elsewhere = folder.write("elsewhere.html", "");
  ::chmod(elsewhere.c_str(), 0644);
  std::filesystem::create_symlink(elsewhere, folder.path("launch.html"));
  // O_NOFOLLOW makes open fail when the last part of the path is a link, so neither the fchmod nor
  // the write is reached and the link's target keeps its text and its 0644 mode.
  EXPECT_FALSE(write_launch_page(folder.home(), kAddress));
  EXPECT_EQ(testing::read_text_file(elsewhere), "");
  EXPECT_EQ(mode_of(elsewhere), 0644u);
}

}  // namespace
}  // namespace quorvel
