#include "engine/archive_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/settings/stored_settings.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// A stored archive folder the place rule refuses is read like a value of the wrong type: the field
// takes its default and is named as reset, so the user is told and files are never all "archived".
TEST(StoredArchiveFolder, ARefusedPlaceIsResetToItsDefault) {
  testing::TempHome temp;
  const fs::path home = temp.home();
  fs::create_directories(home / "Downloads");
  fs::create_directories(home / "Documents");
  fs::create_directories(home.parent_path() / "outside");
  fs::create_directory_symlink(home.parent_path() / "outside", home / "Kept");
  fs::create_directories(home / "Papers/Archive");
  fs::create_directory_symlink(home / "Papers/Archive", home / "Linked");
  std::ofstream(home / "Documents/notes.txt") << "notes\n";
  fs::create_symlink(home / "Documents/notes.txt", home / "Documents/notes link");
  const auto judge = [&](std::string_view key, const Settings& read) { return stored_archive_refusal(key, read, home); };
  const struct {
    std::string archive;
    bool refused;
  } cases[] = {
      {"", true},
      {"~", true},
      {home.string() + "/", true},  // the home in another spelling
      {"~/Downloads", true},         // a watched folder
      {"~/Downloads/Archive", true},
      {"~/Documents", true},  // a standard folder
      {"~/Kept", true},       // a link out of the home
      {"/etc/quorvel", true},
      {"/", true},
      {".", true},
      {"Archive", true},  // relative: to no folder the user named
      {"../Archive", true},
      {"~root/Archive", true},
      {"~/.cache/Archive", true},
      {"~/Documents/..", true},  // the home again
      {"~/Documents/notes.txt", true},         // a file, not a folder
      {"~/Documents/notes.txt/", true},
      {"~/Documents/notes.txt/Archive", true},  // below a file
      {"~/Documents/notes link", true},        // a link to that file
      {"~/Linked", false},       // a link that stays in the home
      {"~//Documents/./Old Archive", false},
      {"~/Documents/Old Archive", false},
      {(home / "Archive").string(), false},
  };
  const std::string kept_default = (home / "Documents" / "Quorvel Archive").string();
  for (const auto& c : cases) {
    const nlohmann::json record = {{"watched", {(home / "Downloads").string()}}, {"archiveDir", c.archive}};
    const StoredSettings stored = read_stored_settings(record.dump(), home, judge);
    if (c.refused) {
      EXPECT_EQ(stored.reset_keys, std::vector<std::string>{"archiveDir"}) << c.archive;
      EXPECT_EQ(stored.settings.archiveDir, kept_default) << c.archive;
      EXPECT_TRUE(stored.fault.starts_with("archiveDir: ")) << c.archive << ": " << stored.fault;
    } else {
      EXPECT_TRUE(stored.reset_keys.empty()) << c.archive << ": " << stored.fault;
      EXPECT_EQ(stored.settings.archiveDir, c.archive);
    }
  }
}

}  // namespace
}  // namespace quorvel
