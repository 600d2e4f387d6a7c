/*
 * Writes a user-dirs.dirs file into a TempHome, reads it through read_standard_folders and
 * compares the resulting paths with ones built from the same TempHome. The first two tests cover
 * reading and falling back, the third the choice of file, the last the lookups on a finished
 * StandardFolders. The tests that write home/.config expect that file to be the one read, so
 * XDG_CONFIG_HOME must not point elsewhere while they run.
 */
#include "util/standard_folders.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// The lines stand in a different order from the StandardFolder enumeration (templates and public
// come before documents), so a reader has to go by the key and not by position. Downloads and
// Videos read as English even here; the other six show that the value came from the file.
constexpr const char* kGerman =
    "# This file is written by xdg-user-dirs-update\n"
    "XDG_DESKTOP_DIR=\"$HOME/Schreibtisch\"\n"
    "XDG_DOWNLOAD_DIR=\"$HOME/Downloads\"\n"
    "XDG_TEMPLATES_DIR=\"$HOME/Vorlagen\"\n"
    "XDG_PUBLICSHARE_DIR=\"$HOME/Öffentlich\"\n"
    "XDG_DOCUMENTS_DIR=\"$HOME/Dokumente\"\n"
    "XDG_MUSIC_DIR=\"$HOME/Musik\"\n"
    "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n"
    "XDG_VIDEOS_DIR=\"$HOME/Videos\"\n";

TEST(StandardFolders, ReadsEveryFolderOfAGermanDesktop) {
  testing::TempHome home;
  home.write(".config/user-dirs.dirs", kGerman);
  const StandardFolders folders = read_standard_folders(home.home());
  EXPECT_EQ(folders[StandardFolder::Desktop], home.path("Schreibtisch"));
  EXPECT_EQ(folders[StandardFolder::Download], home.path("Downloads"));
  EXPECT_EQ(folders[StandardFolder::Templates], home.path("Vorlagen"));
  EXPECT_EQ(folders[StandardFolder::Public], home.path("Öffentlich"));
  EXPECT_EQ(folders[StandardFolder::Documents], home.path("Dokumente"));
  EXPECT_EQ(folders[StandardFolder::Music], home.path("Musik"));
  EXPECT_EQ(folders[StandardFolder::Pictures], home.path("Bilder"));
  EXPECT_EQ(folders[StandardFolder::Videos], home.path("Videos"));
}

TEST(StandardFolders, EachValueIsReadAsXdgUserDirsWritesItAndAnyOtherFormIsTheDefault) {
  testing::TempHome home;
  struct Case {
    const char* user_dirs;  // null: no file
    fs::path desktop;
  };
  const fs::path fallback = home.path("Desktop");
  // Built at run time because the absolute path depends on the TempHome. The string must outlive
  // the table, which keeps only its c_str() pointer.
  const std::string inside_absolute = "XDG_DESKTOP_DIR=\"" + home.path("Bureau").string() + "\"\n";
  // The accepted forms lose a trailing slash, have ".." resolved and have backslashes removed, so
  // "$HOME/Work/../Bureau" gives Bureau. The last line for a key decides even when its value is
  // refused: "$HOME/Bureau" followed by "/tmp" gives the default, not Bureau.
  const Case cases[] = {
      {nullptr, fallback},
      {"", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", home.path("Bureau")},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau/\"\n", home.path("Bureau")},
      {"  XDG_DESKTOP_DIR=\"$HOME/Área de Trabalho\"  ", home.path("Área de Trabalho")},
      {"XDG_DESKTOP_DIR=\"$HOME/My\\ Desk\\\"top\"\n", home.path("My Desk\"top")},
      {"XDG_DESKTOP_DIR=$HOME/Bureau\n", home.path("Bureau")},
      {"XDG_DESKTOP_DIR=\"$HOME/Work/../Bureau\"\n", home.path("Bureau")},
      {"XDG_DESKTOP_DIR=\"$HOME/A\"\nXDG_DESKTOP_DIR=\"$HOME/B\"\n", home.path("B")},
      {inside_absolute.c_str(), home.path("Bureau")},
      // Switched off, outside the home, relative, expanded by a shell, malformed or another line.
      {"XDG_DESKTOP_DIR=\"$HOME\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/..\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/../other/Desktop\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"/etc\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"/mnt/data/Desktop\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"Bureau\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOMEX/Bureau\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/$USER\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/`id`\"\n", fallback},
      {"XDG_DESKTOP_DIR=$HOME/a b\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\\\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"\"\n", fallback},
      {"XDG_DESKTOP_DIR=\"$HOME/Bureau\"\nXDG_DESKTOP_DIR=\"/tmp\"\n", fallback},
      {"#XDG_DESKTOP_DIR=\"$HOME/Bureau\"\n", fallback},
      {"XDG_DESKTOP_DIRS=\"$HOME/Bureau\"\n", fallback},
      {"XDG_DESKTOP_DIR\n", fallback},
  };
  for (const Case& c : cases) {
    // Clears what the previous case wrote; otherwise the null case would still find a file.
    fs::remove_all(home.path(".config"));
    if (c.user_dirs) home.write(".config/user-dirs.dirs", c.user_dirs);
    const StandardFolders folders = read_standard_folders(home.home());
    EXPECT_EQ(folders[StandardFolder::Desktop], c.desktop) << (c.user_dirs ? c.user_dirs : "(no file)");
    // No case has a line for the pictures folder, so it stays at its English default whatever
    // becomes of the desktop line.
    EXPECT_EQ(folders[StandardFolder::Pictures], home.path("Pictures")) << (c.user_dirs ? c.user_dirs : "(no file)");
  }
}

TEST(StandardFolders, XdgConfigHomeIsReadForTheUsersOwnHomeOnly) {
  testing::TempHome home;
  home.write(".config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musik\"\n");
  home.write("elsewhere/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Musique\"\n");
  // Both files now exist with different names for the music folder, so the result tells which one
  // was read: Musique from the variable's directory, Musik from .config.
  setenv("XDG_CONFIG_HOME", home.path("elsewhere").c_str(), 1);
  EXPECT_EQ(read_standard_folders(home.home())[StandardFolder::Music], home.path("Musique"));
  // Another home (the demo's sandbox) keeps its own file.
  const fs::path sandbox = home.path("sandbox");
  // The variable still points at "elsewhere" here; Muziek shows that it does not apply to a home
  // other than the user's own.
  home.write("sandbox/.config/user-dirs.dirs", "XDG_MUSIC_DIR=\"$HOME/Muziek\"\n");
  EXPECT_EQ(read_standard_folders(sandbox)[StandardFolder::Music], sandbox / "Muziek");
  // A relative value counts as if the variable were unset, so the lookup returns to .config and
  // finds Musik.
  setenv("XDG_CONFIG_HOME", "relative", 1);
  EXPECT_EQ(read_standard_folders(home.home())[StandardFolder::Music], home.path("Musik"));
  // The environment belongs to the whole process; a value left behind would reach tests that run
  // later.
  unsetenv("XDG_CONFIG_HOME");
}

TEST(StandardFolders, PlacesNamedByEnglishNamesLieInTheUsersFolders) {
  testing::TempHome home;
  home.write(".config/user-dirs.dirs", kGerman);
  const StandardFolders folders = read_standard_folders(home.home());
  // Only the first component is translated, and it must match the English name whole and in the
  // same case: "Documents/Finance/Invoices" moves to Dokumente, while "Documentsx/a" and
  // "documents/a" stay as written below the home.
  const struct {
    const char* relative;
    fs::path place;
  } cases[] = {
      {"Documents/Finance/Invoices", home.path("Dokumente/Finance/Invoices")},
      {"Documents", home.path("Dokumente")},
      {"Pictures/Screenshots", home.path("Bilder/Screenshots")},
      {"Music/Audio", home.path("Musik/Audio")},
      {"Movies/Clips", home.path("Videos/Clips")},
      {"Desktop", home.path("Schreibtisch")},
      {"Public/Drop", home.path("Öffentlich/Drop")},
      {"Projects/Site", home.path("Projects/Site")},
      {"Documentsx/a", home.path("Documentsx/a")},
      {"documents/a", home.path("documents/a")},
  };
  for (const auto& c : cases) EXPECT_EQ(folders.place(c.relative), c.place) << c.relative;
  // The trailing slash must not matter to the comparison.
  EXPECT_EQ(folders.folder_at(home.path("Schreibtisch/")), StandardFolder::Desktop);
  EXPECT_EQ(folders.folder_at(home.path("Bilder")), StandardFolder::Pictures);
  // The desktop named this folder Bilder, so the English path is an ordinary directory in this
  // home.
  EXPECT_EQ(folders.folder_at(home.path("Pictures")), std::nullopt);
  // A path inside a standard folder is not that folder; the whole path has to match.
  EXPECT_EQ(folders.folder_at(home.path("Bilder/x")), std::nullopt);
}

}  // namespace
}  // namespace quorvel
