// Where a path a caller hands in may lead, for each use, with real links on disk in a temporary
// home and, where this process may mount one, real second file systems as drives.
#include "engine/place/place_rule.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>

#include "engine/place/into_itself_text.h"
#include "platform/file_manager_actions.h"
#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class PlaceRule : public ::testing::Test {
 protected:
  PlaceRule() {
    fs::create_directories(outside);
    fs::create_directories(home / "Work");
    fs::create_directories(home / "Documents");
    fs::create_directories(drives / "plain");
  }
  // "" when the text is accepted as `expected`, else the refusal's sentence.
  static std::string verdict(const std::string& text, const PlaceRoots& roots, const fs::path& expected,
                             PlaceUse use = PlaceUse::organize) {
    auto folder = place_for(text, use, roots);
    if (!folder) return folder.error().message;
    return *folder == expected ? "" : "accepted as " + folder->string();
  }

  testing::TempHome temp;
  const fs::path home = temp.home();
  const fs::path outside = home.parent_path() / "outside";
  const fs::path drives = home.parent_path() / "drives";
  const PlaceRoots roots{home, {}, {drives}, home.parent_path()};
  // The refusal of a folder that lies neither in the home nor on a drive.
  static std::string refused(const fs::path& folder) {
    return "“" + folder.string() + "” can't be used — choose a folder inside your home folder or on a drive you can write to";
  }
};

TEST_F(PlaceRule, IsJudgedWhereItsLinksLead) {
  fs::create_directory_symlink(outside, home / "Documents/linkout");
  fs::create_directory_symlink(home / "Work", home / "Documents/linkin");
  fs::create_directory_symlink(outside / "later", home / "Documents/dangling");
  fs::create_directory_symlink(home / "loop", home / "loop");
  fs::create_directory_symlink(home / "Work", outside / "into");
  fs::create_directory_symlink(home / "Documents/linkout", home / "chain");
  const struct {
    std::string text;
    fs::path accepted_as;  // empty: refused with `refusal`
    std::string refusal;
  } cases[] = {
      {"~/Documents/Bills", home / "Documents/Bills", ""},
      {"~", home, ""},
      {"~/Documents/linkin/Bills", home / "Documents/linkin/Bills", ""},  // kept as typed
      {(outside / "into/Bills").string(), outside / "into/Bills", ""},     // leads into the home
      {"~/Documents/linkout", {}, refused(home / "Documents/linkout")},
      {"~/Documents/linkout/Bills/2025", {}, refused(home / "Documents/linkout/Bills/2025")},
      {"~/chain/Bills", {}, refused(home / "chain/Bills")},                            // a link to a link that leads out
      {"~/Documents/dangling/Bills", {}, refused(home / "Documents/dangling/Bills")},  // to a folder not made yet
      {"~/loop/Bills", {}, refused(home / "loop/Bills")},                              // never resolves
      {"~/Documents/linkin/../../../outside", {}, refused(outside)},
      {outside.string(), {}, refused(outside)},
      {home.string() + "-other/Bills", {}, refused(home.string() + "-other/Bills")},  // shares the home's beginning
      {"/", {}, refused("/")},
      {"/etc", {}, refused("/etc")},
      {"/usr/share", {}, refused("/usr/share")},
      {"/var/tmp", {}, refused("/var/tmp")},
      {"/proc/self", {}, refused("/proc/self")},
      {"/srv/bills", {}, refused("/srv/bills")},
      {(drives / "plain/Bills").string(), {}, refused(drives / "plain/Bills")},  // the system's own disk, not a drive
      {"~/.ssh", {}, "“" + (home / ".ssh").string() + "” is inside a hidden folder — choose a folder that isn't hidden"},
      {"~/Work/.git/x", {}, "“" + (home / "Work/.git/x").string() + "” is inside a hidden folder — choose a folder that isn't hidden"},
      {"Documents/Bills", {}, std::string(kFolderNotAbsolute)},
      {std::string("~/Docu\0ments", 12), {}, std::string(kFolderHoldsNul)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.text, roots, c.accepted_as), c.refusal) << c.text;
  }
}

TEST_F(PlaceRule, AnotherDriveTheUserCanWriteToIsAccepted) {
  for (const char* folder : {"usb", "locked"}) fs::create_directories(drives / folder);
  fs::create_directories(home.parent_path() / "elsewhere");
  testing::PrivateTmpfs usb(drives / "usb");
  if (!usb.mounted()) GTEST_SKIP() << usb.why();
  testing::PrivateTmpfs locked(drives / "locked", /*read_only=*/true);
  testing::PrivateTmpfs elsewhere(home.parent_path() / "elsewhere");
  ASSERT_TRUE(locked.mounted() && elsewhere.mounted()) << locked.why() << elsewhere.why();
  fs::create_directory_symlink(drives / "usb", home / "Documents/usb");
  const struct {
    fs::path folder;
    bool accepted;
  } cases[] = {
      {drives / "usb", true},
      {drives / "usb/Invoices/2025", true},
      {home / "Documents/usb/Invoices", true},  // a link in the home to the drive
      {drives / "locked/Invoices", false},      // read-only
      {drives / "plain/Invoices", false},       // beside the drives, on the system's disk
      {home.parent_path() / "elsewhere/Invoices", false},  // a file system mounted outside the drive folders
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.folder.string(), roots, c.folder), c.accepted ? "" : refused(c.folder)) << c.folder;
  }
}

// A folder shown in the home by a bind mount is judged where it really lies.
TEST_F(PlaceRule, ABindMountIsJudgedWhereItsFolderLies) {
  fs::create_directories(home / ".secrets");
  for (const char* shown : {"out", "docs", "secrets", "tmp"}) fs::create_directories(home / "Work" / shown);
  testing::PrivateBindMount out(outside, home / "Work/out");
  if (!out.mounted()) GTEST_SKIP() << out.why();
  testing::PrivateBindMount docs(home / "Documents", home / "Work/docs");
  testing::PrivateBindMount secrets(home / ".secrets", home / "Work/secrets");
  testing::PrivateTmpfs tmp(home / "Work/tmp");
  ASSERT_TRUE(docs.mounted() && secrets.mounted() && tmp.mounted());
  const PlaceRoots mounted{home, {}, {drives}, home.parent_path()};  // the mounts are read when the roots are made
  const struct {
    fs::path folder;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {home / "Work/out", refused(home / "Work/out")},
      {home / "Work/out/Invoices", refused(home / "Work/out/Invoices")},
      {home / "Work/docs", ""},  // the home's own Documents, shown twice
      {home / "Work/secrets", "“" + (home / "Work/secrets").string() + "” is inside a hidden folder — choose a folder that isn't hidden"},
      {home / "Work/tmp", ""},  // a whole file system mounted in the home
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.folder.string(), mounted, c.folder), c.refusal) << c.folder;
  }
  EXPECT_FALSE(operation_ends(home / "Work/out/bill.txt", home / "Documents", PlaceUse::organize, mounted));
}

// The archive keeps out of the home itself, the user's standard folders and the watched folders,
// wherever links lead.
TEST_F(PlaceRule, TheArchiveKeepsApartFromTheUsersOwnFolders) {
  fs::create_directories(home / "Inbox/Archive");
  fs::create_directory_symlink(home / "Inbox", home / "Documents/inbox-link");
  const PlaceRoots watching{home, {"~/Inbox"}, {drives}, home.parent_path()};
  const struct {
    std::string text;
    std::string refusal;  // empty: accepted
  } cases[] = {
      {"~/Documents/Quorvel Archive", ""},
      {"~", "The archive folder can't be your home folder"},
      {"~/Documents", "The archive folder can't be or hold your “Documents” folder"},
      {"~/Inbox/Archive", "The archive folder “" + (home / "Inbox/Archive").string() +
                              "” can't be in or hold your watched folder “~/Inbox”"},
      {"~/Documents/inbox-link/Archive", "The archive folder “" + (home / "Documents/inbox-link/Archive").string() +
                                             "” can't be in or hold your watched folder “~/Inbox”"},
      {outside.string(), refused(outside)},
  };
  for (const auto& c : cases) {
    auto archive = place_for(c.text, PlaceUse::archive, watching);
    EXPECT_EQ(archive ? "" : archive.error().message, c.refusal) << c.text;
    if (!archive) EXPECT_EQ(archive.error().kind, ErrorKind::refused) << c.text;
  }
}

// The program's own folders, wherever they lie and however they are reached, are never organised
// from, moved to or moved; a folder holding one is organised, only not moved whole.
TEST_F(PlaceRule, TheProgramsOwnFoldersStayPut) {
  fs::create_directories(home / "Inbox/run/quorvel");
  fs::create_directories(outside / "data/com.quorvel.app");
  fs::create_directory_symlink(outside / "data", home / "Inbox/data");  // reached through a link
  fs::create_directory_symlink(home / "Inbox/run", home / "Work/run-link");
  { std::ofstream(home / "Inbox/quorvel.desktop") << "[Desktop Entry]\n"; }
  const PlaceRoots own_roots{home, {}, {drives}, home.parent_path(),
                             {home / "Inbox/run", home / "Inbox/data/com.quorvel.app", home / "Inbox/quorvel.desktop"}};
  const auto held = [](const fs::path& path) { return "“" + path.string() + "” holds Quorvel's own files — they stay where they are"; };
  const struct {
    fs::path path;
    std::string as_folder;  // place_for's refusal for organising; empty: accepted
    std::string as_item;    // movable_item's refusal; empty: movable
  } cases[] = {
      {home / "Inbox", "", held(home / "Inbox")},  // holds them: organised, not moved
      {home / "Inbox/run", held(home / "Inbox/run"), held(home / "Inbox/run")},
      {home / "Inbox/run/quorvel/socket", held(home / "Inbox/run/quorvel/socket"), held(home / "Inbox/run/quorvel/socket")},
      {home / "Inbox/data", refused(home / "Inbox/data"), held(home / "Inbox/data")},  // leads out of the home
      {home / "Inbox/data/com.quorvel.app/Bills", held(home / "Inbox/data/com.quorvel.app/Bills"),
       held(home / "Inbox/data/com.quorvel.app/Bills")},
      {home / "Work/run-link", held(home / "Work/run-link"), held(home / "Work/run-link")},
      {home / "Work/run-link/quorvel", held(home / "Work/run-link/quorvel"), held(home / "Work/run-link/quorvel")},
      {home / "Inbox/quorvel.desktop", held(home / "Inbox/quorvel.desktop"), held(home / "Inbox/quorvel.desktop")},
      {home / "Inbox/runner", "", ""},  // shares a name's beginning only
      {home / "Work", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.path.string(), own_roots, c.path), c.as_folder) << c.path;
    auto item = movable_item(c.path, own_roots);
    EXPECT_EQ(item ? "" : item.error().message, c.as_item) << c.path;
  }
}

// The folders the program files into (the desktop's standard folders wherever a link or
// user-dirs.dirs puts them, and what a caller adds: the archive, rules' destinations) are never
// moved, nor is what holds them; nothing goes into itself.
TEST_F(PlaceRule, TheFoldersItFilesIntoStayPutWhereverTheyLie) {
  for (const char* folder : {"Downloads/Photos", "Downloads/Work/Papers", "Downloads/Songs", "Work/clips",
                             "Downloads/Jobs/Invoices", "Downloads/Loose", "Downloads/Picturesque"}) {
    fs::create_directories(home / folder);
  }
  fs::create_directory_symlink(home / "Downloads/Photos", home / "Pictures");
  fs::create_directory_symlink(home / "Downloads/Songs", home / "Tunes");
  fs::create_directory_symlink(home / "Work/clips", home / "Downloads/Clips");
  fs::create_directory_symlink(home / "Pictures", home / "Downloads/Pictures link");
  fs::create_directories(home / ".config");
  std::ofstream(home / ".config/user-dirs.dirs") << "XDG_DOCUMENTS_DIR=\"$HOME/Downloads/Work/Papers/\"\n"
                                                    "XDG_MUSIC_DIR=\"$HOME/Tunes\"\n"
                                                    "XDG_VIDEOS_DIR=\"$HOME/Downloads/Clips\"\n";
  PlaceRoots filing{home, {}, {drives}, home.parent_path()};
  filing.add_filed_into({home / "Downloads/Jobs/Invoices"});  // a rule's destination
  const auto held = [&](const char* item, const char* filed) {
    return "“" + (home / item).string() + "” is or holds “" + (home / filed).string() +
           "”, where Quorvel files things — it stays where it is";
  };
  const struct {
    const char* item;
    const char* into;      // where the operation would take it
    std::string refusal;   // empty: it may go
  } cases[] = {
      {"Downloads/Photos", "Documents", held("Downloads/Photos", "Pictures")},  // ~/Pictures leads to it
      {"Downloads/Work/Papers", "Downloads", held("Downloads/Work/Papers", "Downloads/Work/Papers")},
      {"Downloads/Work", "Archive", held("Downloads/Work", "Downloads/Work/Papers")},  // holds the documents
      {"Downloads/Songs", "Archive", held("Downloads/Songs", "Tunes")},  // user-dirs names a link to it
      {"Downloads/Clips", "Archive", held("Downloads/Clips", "Downloads/Clips")},  // the named entry is a link
      {"Work/clips", "Archive", held("Work/clips", "Downloads/Clips")},  // where that link leads
      {"Downloads/Jobs", "Archive", held("Downloads/Jobs", "Downloads/Jobs/Invoices")},
      {"Downloads/Pictures link", "Archive", held("Downloads/Pictures link", "Pictures")},  // a way into it
      {"Downloads", "Archive", held("Downloads", "Downloads")},
      {"Downloads/Loose", "Downloads/Loose/Inner", std::string(kFolderIntoItself)},
      {"Downloads/Loose", "Pictures/Loose", ""},  // a file-in place inside a watched folder
      {"Downloads/Picturesque", "Archive", ""},    // shares a name's beginning only
  };
  for (const auto& c : cases) {
    auto ends = operation_ends(home / c.item, home / c.into, PlaceUse::organize, filing);
    EXPECT_EQ(ends ? "" : ends.error().message, c.refusal) << c.item;
  }
}

// The file-manager actions are the program's own wherever the data home lies: the places come from
// the code that writes them, so a data home inside a watched folder keeps them out of its passes.
TEST_F(PlaceRule, TheFileManagerActionsStayPutWhereverTheDataHomeLies) {
  const fs::path data_home = home / "Downloads/share";
  setenv("XDG_DATA_HOME", data_home.c_str(), 1);  // restored by TempHome
  ASSERT_TRUE(install_file_manager_actions("/usr/bin/quorvel", [&] { return std::optional(data_home); }));
  const PlaceRoots as_named{home, {}, {drives}, home.parent_path()};
  size_t written = 0;
  for (const auto& entry : fs::recursive_directory_iterator(data_home)) {
    if (!entry.is_regular_file()) continue;
    ++written;
    EXPECT_FALSE(movable_item(entry.path(), as_named)) << entry.path();
  }
  EXPECT_GE(written, 3u);
  EXPECT_FALSE(movable_item(data_home / "kio", as_named));  // holds them
  EXPECT_TRUE(movable_item(home / "Downloads/report.pdf", as_named));
}

// A pass whose home lies inside one of the program's places (the demo's sandbox in the data
// folder) organises that home; the place itself, beside it, and a place that is the home stay put.
TEST_F(PlaceRule, AHomeInsideTheProgramsPlaceIsLentToItsPass) {
  const fs::path data = home / "data";
  const fs::path sandbox = data / "demo-sandbox";
  fs::create_directories(sandbox / "Downloads/Inbox");
  fs::create_directories(data / "logs");
  const PlaceRoots lent{sandbox, {}, {drives}, home.parent_path(), {data}};
  EXPECT_EQ(verdict((sandbox / "Downloads").string(), lent, sandbox / "Downloads"), "");
  EXPECT_TRUE(movable_item(sandbox / "Downloads/Inbox", lent));  // Downloads itself is a standard folder
  EXPECT_FALSE(movable_item(data / "logs", PlaceRoots{home, {}, {drives}, home.parent_path(), {data}}));
  const PlaceRoots home_is_own{home, {}, {drives}, home.parent_path(), {home}};
  EXPECT_NE(verdict((home / "Work").string(), home_is_own, home / "Work"), "");
}

// What the user picked may lie anywhere it can be reached; what cannot be is refused by name.
TEST_F(PlaceRule, APickedItemIsTakenWhereverItCanBeReached) {
  const fs::path calendar = outside / "meetings.ics";
  { std::ofstream(calendar) << "BEGIN:VCALENDAR\n"; }
  fs::create_directory_symlink(outside, home / "out");
  fs::create_symlink(outside / "gone.ics", home / "dangling.ics");
  fs::create_symlink(home / "loop.ics", home / "loop.ics");
  const std::string long_path = "/" + std::string(5000, 'a');
  const struct {
    std::string path;
    PlaceUse use;
    std::string why;  // empty: accepted
  } cases[] = {
      {calendar.string(), PlaceUse::read, ""},
      {(home / "out/meetings.ics").string(), PlaceUse::read, ""},
      {"/etc/hostname", PlaceUse::read, ""},
      {"/etc", PlaceUse::show, ""},
      {(home / "Documents").string(), PlaceUse::show, ""},
      {(home / "Documents").string(), PlaceUse::read, "it's a folder, not a file"},
      {"/dev/null", PlaceUse::read, "it isn't a file"},
      {(home / "dangling.ics").string(), PlaceUse::read, "it isn't there"},
      {(home / "dangling.ics").string(), PlaceUse::show, "it isn't there"},
      {(home / "loop.ics").string(), PlaceUse::show, "its links lead round in a circle"},
      {long_path, PlaceUse::show, "its path is too long"},
      {(home / "no\nsuch.ics").string(), PlaceUse::read, "it isn't there"},
  };
  for (const auto& c : cases) {
    auto item = place_for(c.path, c.use, roots);
    if (c.why.empty()) {
      EXPECT_TRUE(item) << c.path << ": " << item.error().message;
      continue;
    }
    ASSERT_FALSE(item) << c.path;
    EXPECT_TRUE(item.error().message.starts_with("“" + c.path.substr(0, 100))) << item.error().message;
    EXPECT_TRUE(item.error().message.ends_with(c.why)) << item.error().message;
  }
}

// A rule's folder is a folder of its own: files sent to the home itself would lie loose in it.
TEST_F(PlaceRule, FilesAreNeverSentToTheHomeItself) {
  fs::create_directory_symlink(home, home / "Documents/back");
  const auto home_refused = [](const fs::path& folder) {
    return "“" + folder.string() + "” is your home folder itself — choose a folder inside it";
  };
  const struct {
    std::string text;
    std::string verdict;
  } cases[] = {
      {"~", home_refused(home)},
      {"~/", home_refused(home)},
      {"~/Documents/..", home_refused(home)},
      {"~/Documents/back", home_refused(home / "Documents/back")},
      {"~/Documents/back/Bills", ""},
      {"~/Work", ""},
      {"~/.config/x", "“" + (home / ".config/x").string() + "” is inside a hidden folder — choose a folder that isn't hidden"},
      {"~/../x", refused(outside.parent_path() / "x")},
      {"/", refused("/")},
  };
  for (const auto& c : cases) {
    const fs::path expected = normal_folder_path(c.text, home);
    EXPECT_EQ(verdict(c.text, roots, expected, PlaceUse::file_to), c.verdict) << c.text;
    // Only files sent by a rule keep out of the home itself.
    if (c.verdict.starts_with("“" + home.string() + "” is")) EXPECT_EQ(verdict(c.text, roots, expected), "") << c.text;
  }
}

}  // namespace
}  // namespace quorvel
