// suggested_folders and archive_info through the bridge, and the suggestions without a home.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/settings/settings.h"
#include "commands/commands_test_fixture.h"
#include "commands/suggested_folders.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;
using FolderCommandsTest = testing::CommandsTest;

// Checks which folders are offered and how the archive is measured, using real directories, links
// and files in a temporary home. Tests through the bridge compare whole JSON replies, for which
// suggestion() builds one entry with its keys in the reply's order. Two tests call
// suggested_folders directly because they need to set the known home themselves, or leave it out.
// The archive tests store "~/Archive" in the settings before anything exists there, then change
// the disk beneath it.
ordered_json suggestion(const std::filesystem::path& path, const char* name, bool recommended) {
  return {{"path", path.string()}, {"name", name}, {"recommended", recommended}};
}

TEST_F(FolderCommandsTest, SuggestsExistingFoldersInOrderFollowingLinks) {
  EXPECT_EQ(call("suggested_folders"), ordered_json::array());

  std::filesystem::create_directories(home().path("Elsewhere/Downloads"));
  std::filesystem::create_directory_symlink(home().path("Elsewhere/Downloads"), home().path("Downloads"));
  std::filesystem::create_directories(home().path("Pictures/Screenshots"));
  std::filesystem::create_directories(home().path("Desktop"));
  // A file with a suggested name must not be offered. The list keeps its own order whatever the
  // order of creation, and Downloads appears under the link's path, not its target's.
  home().write("Documents", "a file, not a folder");
  EXPECT_EQ(call("suggested_folders"), (ordered_json{suggestion(home().path("Downloads"), "Downloads", true),
                                                     suggestion(home().path("Desktop"), "Desktop", true),
                                                     suggestion(home().path("Pictures/Screenshots"), "Screenshots", false)}));
}

TEST(SuggestedFolders, TheDesktopsOwnFoldersAreOfferedOnceEach) {
  testing::TempHome home;
  // Desktop and downloads both point to Bureau, which must be offered once and stay recommended.
  home.write(".config/user-dirs.dirs",
             "XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DOWNLOAD_DIR=\"$HOME/Bureau\"\n"
             "XDG_DOCUMENTS_DIR=\"$HOME/Mes documents\"\nXDG_PICTURES_DIR=\"$HOME/Images\"\n");
  // The folders with the default English names exist as well, yet are not offered, because the
  // configuration names others in their place. Images itself is not offered, only the Screenshots
  // folder in it.
  for (const char* folder : {"Bureau", "Mes documents", "Images/Screenshots", "Downloads", "Desktop", "Documents"}) {
    std::filesystem::create_directories(home.path(folder));
  }
  const auto found = suggested_folders(home.home(), home.home());
  std::vector<std::pair<std::string, bool>> offered;
  for (const auto& folder : found) offered.emplace_back(folder.path, folder.recommended);
  EXPECT_EQ(offered, (std::vector<std::pair<std::string, bool>>{{home.path("Bureau").string(), true},
                                                                {home.path("Mes documents").string(), false},
                                                                {home.path("Images/Screenshots").string(), false}}));
}

TEST(SuggestedFolders, WithoutAKnownHomeOnlyScreenshotsAreLookedFor) {
  testing::TempHome home;
  for (const char* folder : {"Downloads", "Desktop", "Documents", "Pictures/Screenshots"}) {
    std::filesystem::create_directories(home.path(folder));
  }
  // Without a known home the first three folders are passed over although they exist; Screenshots
  // is still found through the second argument.
  const auto found = suggested_folders(std::nullopt, home.home());
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].path, home.path("Pictures/Screenshots").string());
}

TEST_F(FolderCommandsTest, ArchiveInfoCountsEveryEntryBelowTheArchive) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& settings) { settings.archiveDir = "~/Archive"; }));
  const auto archive = home().path("Archive");
  // An archive folder that does not exist yet counts as empty and is not an error.
  EXPECT_EQ(call("archive_info"), (ordered_json{{"path", archive.string()}, {"files", 0}, {"bytes", 0}}));

  home().write("Archive/2024/ten.txt", std::string(10, 'x'));
  home().write("Archive/2024/deep/.twenty", std::string(20, 'y'));
  home().write("Archive/five.txt", std::string(5, 'z'));
  // 10 + 20 + 5 = 35 bytes in three files. The hidden file counts, the directories 2024 and deep
  // do not.
  EXPECT_EQ(call("archive_info"), (ordered_json{{"path", archive.string()}, {"files", 3}, {"bytes", 35}}));

  // A link counts once with its own size and is not followed.
  const std::string target = home().path("Archive/2024").string();
  std::filesystem::create_directory_symlink(target, archive / "link");
  // A symbolic link's size is the length of its target text, hence 35 + target.size(). Following
  // it would count ten.txt and .twenty a second time.
  EXPECT_EQ(call("archive_info"), (ordered_json{{"path", archive.string()}, {"files", 4}, {"bytes", 35 + target.size()}}));
}

// An archive folder that became a link out of the home since it was stored is not read.
TEST_F(FolderCommandsTest, ArchiveInfoReadsNoArchiveThatNowLeadsOutOfTheHome) {
  ASSERT_TRUE(fixture.state.update_settings([](Settings& settings) { settings.archiveDir = "~/Archive"; }));
  std::string outside = (std::filesystem::temp_directory_path() / "quorvel-outside-XXXXXX").string();
  // mkdtemp replaces the X characters in place, so it needs the string's writable buffer, and
  // outside then holds the real name.
  ASSERT_NE(mkdtemp(outside.data()), nullptr);
  // The link is made after the setting was accepted, so only a check at reading time can refuse
  // it.
  std::filesystem::create_directory_symlink(outside, home().path("Archive"));
  const std::string refused = error_of("archive_info", "{}");
  EXPECT_NE(refused.find("Archive"), std::string::npos) << refused;
  // remove deletes a directory only when it is empty, as this one is.
  std::filesystem::remove(outside);
}

}  // namespace
}  // namespace quorvel
