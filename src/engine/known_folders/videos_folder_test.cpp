/*
 * Checks how XDG lines resolve to a videos folder and how destination names map onto it. The first
 * test writes each sample as the whole settings file in a temporary home; the second uses plain
 * paths and touches no disk.
 */
#include "engine/known_folders/videos_folder.h"

#include <gtest/gtest.h>

#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

TEST(VideosFolder, ReadsTheXdgVideosDirectoryAsXdgUserDirDoes) {
  testing::TempHome home;
  struct Case {
    const char* user_dirs;  // null: no file
    fs::path videos;
  };
  // Samples include a missing and an empty file, an escaped space, surrounding white space and
  // `..`; `$HOMEX` must not pass as `$HOME` followed by text.
  const Case cases[] = {
      {nullptr, home.path("Videos")},
      {"XDG_VIDEOS_DIR=\"$HOME/Videos\"\n", home.path("Videos")},
      {"# comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_VIDEOS_DIR=\"$HOME/Vidéos\"\n", home.path("Vidéos")},
      {"XDG_VIDEOS_DIR=\"$HOME/Media/My\\ Clips\"", home.path("Media/My Clips")},
      {"  XDG_VIDEOS_DIR=\"/mnt/data/Videos\"  \n", "/mnt/data/Videos"},
      {"XDG_VIDEOS_DIR=\"$HOME/Media/../Clips\"\n", home.path("Clips")},
      // Switched off, relative, another variable or commented out: the default.
      {"XDG_VIDEOS_DIR=\"$HOME/\"\n", home.path("Videos")},
      {"XDG_VIDEOS_DIR=\"$HOME\"\n", home.path("Videos")},
      {"XDG_VIDEOS_DIR=\"Clips\"\n", home.path("Videos")},
      {"XDG_VIDEOS_DIR=\"$HOMEX/Clips\"\n", home.path("Videos")},
      {"#XDG_VIDEOS_DIR=\"$HOME/Clips\"\n", home.path("Videos")},
      {"XDG_MOVIES_DIR=\"$HOME/Clips\"\n", home.path("Videos")},
      {"", home.path("Videos")},
  };
  for (const Case& c : cases) {
    // Cases share one home, so removing the folder keeps a null case from reading an earlier file
    // wherever it stands in the table.
    fs::remove_all(home.path(".config"));
    if (c.user_dirs) home.write(".config/user-dirs.dirs", c.user_dirs);
    EXPECT_EQ(videos_folder(home.home()), c.videos) << (c.user_dirs ? c.user_dirs : "(no file)");
  }
}

TEST(VideosFolder, HomePlacesUnderVideosLieInTheVideosFolder) {
  const fs::path home = "/home/ann", videos = "/home/ann/Media/Clips";
  EXPECT_EQ(home_place(home, videos, "Videos"), videos);
  EXPECT_EQ(home_place(home, videos, "Videos/Screen Recordings"), videos / "Screen Recordings");
  EXPECT_EQ(home_place(home, videos, "Documents/Finance"), home / "Documents/Finance");
  // Only the whole first component counts: Videostore begins with the same letters but stays under
  // the home.
  EXPECT_EQ(home_place(home, videos, "Videostore/x"), home / "Videostore/x");
  EXPECT_EQ(home_place(home, {}, "Videos/Screen Recordings"), home / "Videos/Screen Recordings");
}

}  // namespace
}  // namespace quorvel
