// Where destinations may lie, with real links on disk in a temporary home and, where this process
// may mount one, real second file systems as drives.
#include "util/paths/destination_folder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/private_tmpfs.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

class DestinationFolder : public ::testing::Test {
 protected:
  DestinationFolder() {
    fs::create_directories(outside);
    fs::create_directories(home / "Work");
    fs::create_directories(home / "Documents");
    fs::create_directories(drives / "plain");
  }
  // "" when the text is accepted as `expected`, else the refusal's sentence.
  static std::string verdict(const std::string& text, const DestinationRoots& roots, const fs::path& expected) {
    auto folder = destination_folder(text, roots);
    if (!folder) return folder.error().message;
    return *folder == expected ? "" : "accepted as " + folder->string();
  }

  testing::TempHome temp;
  const fs::path home = temp.home();
  const fs::path outside = home.parent_path() / "outside";
  const fs::path drives = home.parent_path() / "drives";
  const DestinationRoots roots{home, {drives}, home.parent_path()};
  const std::string refused{kFolderNotUsable};
};

TEST_F(DestinationFolder, IsJudgedWhereItsLinksLead) {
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
      {"~/Documents/linkout", {}, refused},
      {"~/Documents/linkout/Bills/2025", {}, refused},
      {"~/chain/Bills", {}, refused},                  // a link to a link that leads out
      {"~/Documents/dangling/Bills", {}, refused},     // a link to a folder not made yet
      {"~/loop/Bills", {}, refused},                   // never resolves
      {"~/Documents/linkin/../../../outside", {}, refused},
      {outside.string(), {}, refused},
      {home.string() + "-other/Bills", {}, refused},   // shares the home's beginning
      {"/etc", {}, refused},
      {"/srv/bills", {}, refused},
      {(drives / "plain/Bills").string(), {}, refused},  // the system's own disk, not a drive
      {"Documents/Bills", {}, std::string(kFolderNotAbsolute)},
      {std::string("~/Docu\0ments", 12), {}, std::string(kFolderHoldsNul)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(verdict(c.text, roots, c.accepted_as), c.refusal) << c.text;
  }
}

TEST_F(DestinationFolder, AnotherDriveTheUserCanWriteToIsAccepted) {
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
    EXPECT_EQ(verdict(c.folder.string(), roots, c.folder), c.accepted ? "" : refused) << c.folder;
  }
}

}  // namespace
}  // namespace quorvel
