// The whole program keeps to its places: a folder reached through a link out of the home is not
// organised, neither from the page nor when a file manager hands it over, and approving what was
// planned moves nothing out of it; the program's own folders stay put wherever they lie.
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "e2e/old_files.h"
#include "e2e/open_bridge.h"
#include "e2e/quorvel_process.h"
#include "support/bridge_client.h"
#include "support/patience.h"
#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel::testing {
namespace {

namespace fs = std::filesystem;
using nlohmann::ordered_json;

// Every file below the folder with its content.
std::map<fs::path, std::string> contents_of(const fs::path& folder) {
  std::map<fs::path, std::string> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) found[entry.path()] = read_text_file(entry.path());
  }
  return found;
}

// Onboarded with ~/Downloads watched, so approvals and hand-overs move files.
void store_onboarded_settings(const Sandbox& sandbox) {
  fs::create_directories(sandbox.home() / "Downloads");
  fs::create_directories(sandbox.data_dir());
  auto db = open_database(sandbox.data_dir() / "quorvel.db");
  Settings settings = default_settings(sandbox.home());
  settings.onboarded = true;
  settings.watched = {(sandbox.home() / "Downloads").string()};
  EXPECT_TRUE(db.ok() && store_settings(*db, settings).ok());
}

// Approves every pending proposal.
void approve_all(const BridgeClient& bridge) {
  const auto proposals = ordered_json::parse(bridge.invoke("list_proposals", R"({"group":"all"})").body, nullptr, false);
  ordered_json ids = ordered_json::array();
  for (const auto& proposal : proposals) ids.push_back(proposal["id"]);
  EXPECT_EQ(bridge.invoke("approve", ordered_json{{"ids", ids}}.dump()).status, 200);
}

class PlacesEndToEnd : public ::testing::Test {
 protected:
  PlacesEndToEnd() {
    for (const char* name : {"bill-top-0.txt", "bill-top-1.txt", "Taxes/bill-2023.txt"}) write_old_file(outside / name, kNorthwindBill);
    before = contents_of(outside);
    fs::create_directories(sandbox.home() / "Downloads");
    fs::create_directory_symlink("../../outside", sandbox.home() / "Downloads/rel");
    store_onboarded_settings(sandbox);
  }

  Sandbox sandbox;
  const fs::path outside = sandbox.home().parent_path() / "outside";
  std::map<fs::path, std::string> before;
};

TEST_F(PlacesEndToEnd, AScanThroughALinkOutOfTheHomeIsRefusedAndApprovalsMoveNothingOutOfIt) {
  QuorvelProcess running(sandbox, {"--hidden"});
  const BridgeClient bridge = open_bridge(running);
  ASSERT_NE(bridge.port(), 0) << running.error_output();

  const std::string link = (sandbox.home() / "Downloads/rel").string();
  for (const std::string& folder : {link, link + "/Taxes", std::string("/etc"), std::string("/")}) {
    const HttpReply refused = bridge.invoke("scan_folder", ordered_json{{"path", folder}}.dump());
    EXPECT_EQ(refused.status, 400) << folder << ": " << refused.body;
    EXPECT_TRUE(refused.body.starts_with("“" + folder + "”")) << refused.body;
  }
  // The folder holding the link is the user's: what it plans, approved, leaves the outside alone.
  const HttpReply planned = bridge.invoke("scan_folder", ordered_json{{"path", (sandbox.home() / "Downloads").string()}}.dump());
  EXPECT_EQ(planned.status, 200) << planned.body;
  approve_all(bridge);
  EXPECT_EQ(contents_of(outside), before);

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// A folder outside the home shown in a watched folder by a bind mount (no link to follow).
TEST_F(PlacesEndToEnd, AFolderBoundIntoAWatchedFolderIsNotOrganised) {
  const fs::path bound = sandbox.home() / "Downloads/bound";
  fs::create_directories(bound);
  testing::PrivateBindMount shown(outside, bound);
  if (!shown.mounted()) GTEST_SKIP() << shown.why();
  QuorvelProcess running(sandbox, {"--hidden"});
  const BridgeClient bridge = open_bridge(running);
  ASSERT_NE(bridge.port(), 0) << running.error_output();
  const HttpReply refused = bridge.invoke("scan_folder", ordered_json{{"path", bound.string()}}.dump());
  EXPECT_EQ(refused.status, 400) << refused.body;
  EXPECT_EQ(bridge.invoke("scan_folder", ordered_json{{"path", (sandbox.home() / "Downloads").string()}}.dump()).status, 200);
  approve_all(bridge);
  EXPECT_EQ(contents_of(outside), before);
  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

TEST_F(PlacesEndToEnd, AHandOverOfAnOutsideFolderOrganisesOnlyWhatLiesInTheHome) {
  QuorvelProcess running(sandbox, {"--hidden"});
  ASSERT_NE(open_bridge(running).port(), 0) << running.error_output();
  const fs::path mine = sandbox.home() / "Incoming/meeting-notes.txt";
  fs::create_directories(mine.parent_path());
  std::ofstream(mine) << "Notes from the planning meeting about the spring garden budget.";

  QuorvelProcess second(sandbox, {"--organize", outside.string(), (sandbox.home() / "Downloads/rel").string(),
                                  "/etc/hostname", mine.parent_path().string()});
  EXPECT_EQ(second.wait_exit(), 0);
  for (const std::string& refused : {outside.string(), (sandbox.home() / "Downloads/rel").string(),
                                     std::string("/etc/hostname")}) {
    EXPECT_TRUE(sandbox.log_contains("organize from menu: left alone: “" + refused + "”")) << refused;
  }
  EXPECT_TRUE(sandbox.log_contains("organize from menu: 4 item(s) → 1 target(s)"));
  EXPECT_TRUE(sandbox.log_contains("organize from menu: moved "));
  EXPECT_EQ(contents_of(outside), before);
  EXPECT_TRUE(fs::exists("/etc/hostname"));

  running.send_signal(SIGTERM);
  EXPECT_EQ(running.wait_exit(), 0);
}

// The program's runtime folder (its socket) or data folder (its database and log) where the
// variables put it: in the home, in a watched folder, or through a link into either.
struct OwnFolderCase {
  const char* name;
  const char* runtime;    // under the sandbox's root; empty: the sandbox's own
  const char* data_home;  // under the sandbox's root; empty: the default
  const char* link;       // under the sandbox's root: made a link to `link_to` first; empty: none
  const char* link_to;
  const char* organized;  // the folder scanned and handed over, under the home
};

constexpr OwnFolderCase kOwnFolderCases[] = {
    {"runtime in the home", "home/run", "", "", "", ""},
    {"runtime in a watched folder", "home/Downloads/run", "", "", "", "Downloads"},
    {"runtime linked into a watched folder", "run-link", "", "run-link", "home/Downloads/run", "Downloads"},
    {"data in a watched folder", "", "home/Downloads/data", "", "", "Downloads"},
    {"data linked into the home", "", "data-link", "data-link", "home/Papers/data", "Papers"},
    // The variable names a link inside the watched folder that leads to a folder out of it.
    {"data through a link in a watched folder", "", "home/Downloads/data", "home/Downloads/data", "elsewhere",
     "Downloads"},
};

// Every name below the folder (the program writes to its database and log as it runs).
std::vector<fs::path> names_in(const fs::path& folder) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) found.push_back(entry.path());
  return found;
}

TEST(OwnFoldersEndToEnd, AreNeitherPlannedNorMovedWhereverTheVariablesPutThem) {
  for (const OwnFolderCase& c : kOwnFolderCases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    const fs::path root = sandbox.home().parent_path();
    if (*c.link) {
      fs::create_directories(root / c.link_to);
      fs::create_directories((root / c.link).parent_path());
      fs::create_directory_symlink(root / c.link_to, root / c.link);
    }
    if (*c.runtime) sandbox.use_runtime_folder(c.runtime);
    if (*c.data_home) sandbox.use_data_home(root / c.data_home);
    store_onboarded_settings(sandbox);
    const fs::path own = *c.runtime ? sandbox.runtime_folder() / "quorvel" : sandbox.data_dir();
    write_old_file(own / "bill-kept.txt", kNorthwindBill);  // an invoice the planner would file away anywhere else
    const fs::path organized = sandbox.home() / c.organized;
    write_old_file(organized / "bill-filed.txt", kNorthwindBill);

    QuorvelProcess running(sandbox, {"--hidden"});
    const BridgeClient bridge = open_bridge(running);
    ASSERT_NE(bridge.port(), 0) << running.error_output();
    const auto kept = names_in(own);

    const HttpReply refused = bridge.invoke("scan_folder", ordered_json{{"path", own.string()}}.dump());
    EXPECT_EQ(refused.status, 400) << refused.body;
    const HttpReply planned = bridge.invoke("scan_folder", ordered_json{{"path", organized.string()}}.dump());
    EXPECT_EQ(planned.status, 200) << planned.body;
    approve_all(bridge);
    EXPECT_FALSE(fs::exists(organized / "bill-filed.txt")) << "the folder's own files are organised";

    write_old_file(organized / "bill-handed.txt", kNorthwindBill);
    QuorvelProcess handing(sandbox, {"--organize", organized.string()});
    EXPECT_EQ(handing.wait_exit(), 0) << handing.error_output();
    EXPECT_TRUE(sandbox.log_contains("organize from menu: moved "));

    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    EXPECT_EQ(read_text_file(own / "bill-kept.txt"), kNorthwindBill);
    QuorvelProcess again(sandbox, {"--hidden"});  // its socket still answers
    EXPECT_EQ(again.wait_exit(), 0) << again.error_output();
    EXPECT_EQ(bridge.invoke("list_proposals", R"({"group":"all"})").status, 200);
    running.send_signal(SIGTERM);
    EXPECT_EQ(running.wait_exit(), 0);
  }
}

// The desktop's base folders (other programs' settings, caches and state, the Trash) where the
// variables put them inside a watched folder: nothing in them is planned or moved, nor are they.
TEST(BaseFoldersEndToEnd, InAWatchedFolderAreNeitherPlannedNorMoved) {
  const struct {
    const char* variable;
    const char* kept;  // a file of another program's, under the folder the variable names
  } cases[] = {
      {"XDG_CACHE_HOME", "thumbnails/bill-cached.txt"},
      {"XDG_CONFIG_HOME", "some-app/bill-settings.txt"},
      {"XDG_STATE_HOME", "some-app/bill-state.txt"},
      {"XDG_DATA_HOME", "Trash/files/bill-trashed.txt"},
      {"XDG_RUNTIME_DIR", "some-app/bill-session.txt"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.variable);
    Sandbox sandbox;
    const fs::path base = sandbox.home() / "Downloads/base";
    if (std::string_view(c.variable) == "XDG_DATA_HOME") {
      sandbox.use_data_home(base);
    } else if (std::string_view(c.variable) == "XDG_RUNTIME_DIR") {
      sandbox.use_runtime_folder(fs::relative(base, sandbox.home().parent_path()).string());
    } else {
      sandbox.set_variable(c.variable, base.string());
    }
    store_onboarded_settings(sandbox);
    write_old_file(base / c.kept, kNorthwindBill);
    write_old_file(base / "bill-loose.txt", kNorthwindBill);
    write_old_file(sandbox.home() / "Downloads/bill-filed.txt", kNorthwindBill);
    const auto kept = names_in(base);

    QuorvelProcess running(sandbox, {"--hidden"});
    const BridgeClient bridge = open_bridge(running);
    ASSERT_NE(bridge.port(), 0) << running.error_output();
    const HttpReply refused = bridge.invoke("scan_folder", ordered_json{{"path", base.string()}}.dump());
    EXPECT_EQ(refused.status, 400) << refused.body;
    const HttpReply planned = bridge.invoke("scan_folder", ordered_json{{"path", (sandbox.home() / "Downloads").string()}}.dump());
    EXPECT_EQ(planned.status, 200) << planned.body;
    approve_all(bridge);
    EXPECT_FALSE(fs::exists(sandbox.home() / "Downloads/bill-filed.txt")) << "the folder's own files are organised";
    for (const fs::path& path : kept) EXPECT_TRUE(fs::exists(fs::symlink_status(path))) << path;
    running.send_signal(SIGTERM);
    EXPECT_EQ(running.wait_exit(), 0);
  }
}

// A standard folder the desktop puts inside a watched folder, through a link or user-dirs.dirs, is
// neither planned nor moved, nor is the folder holding it, whether organised from the page or handed over.
TEST(StandardFoldersEndToEnd, InAWatchedFolderAreNeitherPlannedNorMoved) {
  const struct {
    const char* name;
    const char* user_dirs;  // user-dirs.dirs's lines
    const char* link;       // a link in the home to Downloads/<kept folder>; empty: none
    const char* kept;       // folder under Downloads whose file stays
  } cases[] = {
      {"pictures through a link", "", "Pictures", "Photos Folder"},
      {"pictures and documents by user-dirs",
       "XDG_PICTURES_DIR=\"$HOME/Downloads/Photos Folder\"\nXDG_DOCUMENTS_DIR=\"$HOME/Downloads/My Papers/\"\n", "",
       "Photos Folder"},
      {"a folder holding music by user-dirs", "XDG_MUSIC_DIR=\"$HOME/Downloads/Media/Music\"\n", "", "Media"},
      {"videos by user-dirs naming a link", "XDG_VIDEOS_DIR=\"$HOME/Clips\"\n", "Clips", "Films"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Sandbox sandbox;
    const fs::path downloads = sandbox.home() / "Downloads";
    fs::create_directories(sandbox.home() / ".config");
    std::ofstream(sandbox.home() / ".config/user-dirs.dirs") << c.user_dirs;
    store_onboarded_settings(sandbox);
    write_old_file(downloads / c.kept / "Music/bill-kept.txt", kNorthwindBill);
    if (*c.link) fs::create_directory_symlink(downloads / c.kept, sandbox.home() / c.link);
    write_old_file(downloads / "bill-filed.txt", kNorthwindBill);

    QuorvelProcess running(sandbox, {"--hidden"});
    const BridgeClient bridge = open_bridge(running);
    ASSERT_NE(bridge.port(), 0) << running.error_output();
    const HttpReply planned = bridge.invoke("scan_folder", ordered_json{{"path", downloads.string()}}.dump());
    EXPECT_EQ(planned.status, 200) << planned.body;
    approve_all(bridge);
    EXPECT_FALSE(fs::exists(downloads / "bill-filed.txt")) << "the folder's own files are organised";
    QuorvelProcess handing(sandbox, {"--organize", downloads.string()});
    EXPECT_EQ(handing.wait_exit(), 0) << handing.error_output();
    EXPECT_EQ(read_text_file(downloads / c.kept / "Music/bill-kept.txt"), kNorthwindBill);
    running.send_signal(SIGTERM);
    EXPECT_EQ(running.wait_exit(), 0);
  }
}

// What may be put at an item's place between the plan and the move, or between the move and its undo.
enum class Swap { folder, fifo, socket, hard_link_to_another, same_size_and_time, parent_renamed };

struct SwapCase {
  const char* name;
  Swap swap;
};

constexpr SwapCase kSwapCases[] = {
    {"a folder", Swap::folder},
    {"a fifo", Swap::fifo},
    {"a socket", Swap::socket},
    {"a hard link to another file", Swap::hard_link_to_another},
    {"another file of the same size and time", Swap::same_size_and_time},
    {"its folder renamed and another made", Swap::parent_renamed},
};

// Puts the case's item at `item` in place of the file there; answers what a listing of the place shows.
void swap_item(const fs::path& item, Swap swap) {
  const auto time = fs::last_write_time(item);
  const fs::path other = item.parent_path().parent_path() / ("other-" + item.filename().string());
  switch (swap) {
    case Swap::folder:
      fs::remove(item);
      write_old_file(item / "bill-inside.txt", kNorthwindBill);
      break;
    case Swap::fifo:
      fs::remove(item);
      ASSERT_EQ(::mkfifo(item.c_str(), 0600), 0);
      break;
    case Swap::socket: {
      fs::remove(item);
      const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof(address.sun_path), "%s", item.c_str());
      ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0) << item;
      ::close(fd);
      break;
    }
    case Swap::hard_link_to_another:
      write_old_file(other, kNorthwindBill);
      fs::remove(item);
      fs::create_hard_link(other, item);
      break;
    case Swap::same_size_and_time:
      write_old_file(other, read_text_file(item));
      fs::last_write_time(other, time);
      fs::rename(other, item);
      break;
    case Swap::parent_renamed:
      fs::rename(item.parent_path(), item.parent_path().string() + " (old)");
      write_old_file(item, kNorthwindBill);
      fs::last_write_time(item, time);
      break;
  }
}

// The kind and identity of what is at `path`, a link as itself.
std::string entry_of(const fs::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return "nothing";
  return std::to_string(info.st_mode & S_IFMT) + ":" + std::to_string(info.st_ino);
}

// Every regular file below the home but the program's, by name.
std::vector<fs::path> moved_bills(const fs::path& home) {
  std::vector<fs::path> found;
  for (const auto& entry : fs::recursive_directory_iterator(home / "Documents")) {
    if (entry.path().filename() == "bill.txt") found.push_back(entry.path());
  }
  return found;
}

TEST(SwapsEndToEnd, WhatIsNotThePlannedItemIsNeitherMovedNorPutBack) {
  for (const SwapCase& c : kSwapCases) {
    for (const bool before_undo : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (before_undo ? " before the undo" : " before the approval"));
      Sandbox sandbox;
      store_onboarded_settings(sandbox);
      const fs::path source = sandbox.home() / "Downloads/bill.txt";
      write_old_file(source, kNorthwindBill);
      fs::create_directories(sandbox.home() / "Documents");
      QuorvelProcess running(sandbox, {"--hidden"});
      const BridgeClient bridge = open_bridge(running);
      ASSERT_NE(bridge.port(), 0) << running.error_output();
      ASSERT_EQ(bridge.invoke("scan_folder", ordered_json{{"path", source.parent_path().string()}}.dump()).status, 200);
      fs::path swapped = source;
      if (before_undo) {
        approve_all(bridge);
        const auto moved = moved_bills(sandbox.home());
        ASSERT_EQ(moved.size(), 1u);
        swapped = moved.front();
      }
      swap_item(swapped, c.swap);
      const std::string there = entry_of(swapped);
      if (before_undo) {
        bridge.invoke("undo_all");
      } else {
        approve_all(bridge);
      }
      EXPECT_EQ(entry_of(swapped), there);
      if (before_undo) {
        EXPECT_EQ(entry_of(source), "nothing");
      } else {
        EXPECT_TRUE(moved_bills(sandbox.home()).empty());
      }
      running.send_signal(SIGTERM);
      EXPECT_EQ(running.wait_exit(), 0);
    }
  }
}

}  // namespace
}  // namespace quorvel::testing
