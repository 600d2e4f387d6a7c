// Revealing, opening and previewing through the bridge, with the launcher's programs recorded.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "platform/launcher.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;
using FileCommandsTest = testing::CommandsTest;
using Argv = std::vector<std::string>;

// Building the arguments through the JSON library escapes whatever characters the path holds.
std::string path_args(const std::filesystem::path& path) { return ordered_json({{"path", path.string()}}).dump(); }

// Revealing goes through the launcher's shown list and starts no program. The file name has a
// space and a "#", which a bare URI would read as the start of a fragment.
TEST_F(FileCommandsTest, RevealShowsTheItemOrTheFolderOfAVanishedOne) {
  const auto file = home().write("Downloads/bill #1.pdf", "%PDF");
  EXPECT_EQ(call("reveal", path_args(file)), nullptr);
  EXPECT_EQ(launcher.shown().back(), file_uri(file.string()));

  // With nothing left at the path, reveal checks the parent folder instead, and the launcher shows
  // that folder.
  std::filesystem::remove(file);
  EXPECT_EQ(call("reveal", path_args(file)), nullptr);
  EXPECT_EQ(launcher.shown().back(), file_uri(file.parent_path().string()));
  EXPECT_TRUE(launcher.spawned().empty());
}

TEST_F(FileCommandsTest, OpenFileStartsTheDefaultApplication) {
  const auto file = home().write("Documents/notes.txt", "hi");
  EXPECT_EQ(call("open_file", path_args(file)), nullptr);
  EXPECT_EQ(launcher.spawned(), (std::vector<Argv>{{"xdg-open", file.string()}}));
  // The missing key is refused while the arguments are read, so open_file's body never runs.
  EXPECT_EQ(client.invoke("open_file", "{}").body,
            "invalid args `path` for command `open_file`: command open_file missing required key path");
}

TEST_F(FileCommandsTest, PreviewOpensTheItemsThatStillExistInOrder) {
  const auto first = home().write("Downloads/b.png", "png");
  const auto second = home().write("Downloads/a.png", "png");
  const auto gone = home().path("Downloads/gone.png");
  std::filesystem::create_symlink(gone, home().path("Downloads/dangling.png"));

  // The existence check follows links, so the dangling one is dropped like the missing file. b.png
  // stays ahead of a.png, as the order given is kept and not sorted.
  const ordered_json paths = {{"paths", {gone.string(), first.string(), home().path("Downloads/dangling.png").string(),
                                         second.string()}}};
  EXPECT_EQ(call("preview_files", paths.dump()), nullptr);
  EXPECT_EQ(launcher.spawned(), (std::vector<Argv>{{"xdg-open", first.string()}, {"xdg-open", second.string()}}));

  // An empty list and a list of missing files both leave nothing to open, and give the same
  // refusal.
  for (const char* args : {R"({"paths":[]})", R"({"paths":["/no/such/file"]})"}) {
    const auto reply = client.invoke("preview_files", args);
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.body, "The file is no longer there") << args;
  }
  // Still the two programs from the first call, so the refused requests started none.
  EXPECT_EQ(launcher.spawned().size(), 2u);
}

TEST_F(FileCommandsTest, TrashAndDemoSandboxAreOpenedWhereTheyLive) {
  EXPECT_EQ(call("open_trash"), nullptr);
  EXPECT_EQ(launcher.spawned().back(), (Argv{"xdg-open", home().path(".local/share/Trash/files").string()}));

  const auto downloads = home().data_dir() / "demo-sandbox" / "Downloads";
  // The folder must exist, because a missing item would be shown by its parent, demo-sandbox.
  std::filesystem::create_directories(downloads);
  EXPECT_EQ(call("demo_reveal"), nullptr);
  EXPECT_EQ(launcher.shown().back(), file_uri(downloads.string()));
}

}  // namespace
}  // namespace quorvel
