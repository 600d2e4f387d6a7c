/*
 * Checks the installer on real files in temporary homes: the name it derives, the folder it
 * accepts, the copy it writes or reuses, and what it does with a file already under that name.
 * Most tests pass a small shell script as the tool, so running the result shows whose bytes ran;
 * the last two use the embedded tool. The test of a tool taken away goes through
 * ocr_helper_path(), whose remembered file is shared by the whole process.
 */
#include "understand/ocr/ocr_install.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iostream>

#include "support/patience.h"
#include "support/temp_home.h"
#include "understand/ocr/ocr_helper.h"
#include "understand/ocr/ocr_tool_bytes.h"
#include "util/content_hash.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::read_text_file;
using testing::TempHome;

// A stand-in tool: installing it and running what was installed shows which file ran.
constexpr std::string_view kTool = "#!/bin/sh\necho real tool\n";
// Leaves the file `planted-ran` beside itself when run, so a run shows even where its output is
// lost.
constexpr std::string_view kPlanted = "#!/bin/sh\ntouch \"$(dirname \"$0\")/planted-ran\"\necho planted\n";

// Uses lstat, so a link gives its own mode and not its target's; a path that is not there gives 0,
// as `st` starts zeroed.
mode_t mode_of(const fs::path& path) {
  struct stat st {};
  lstat(path.c_str(), &st);
  return st.st_mode & 07777;
}

std::optional<std::string> run(const fs::path& tool) { return run_ocr_tool(tool, {}, testing::kPatience); }

TEST(OcrInstall, NameIsSizeAndDigestPrefixOfTheBytes) {
  const std::string name = ocr_install_name(kTool);
  // kTool has 25 bytes, so the name starts with "quorvel-ocr-25-".
  EXPECT_EQ(name, "quorvel-ocr-" + std::to_string(kTool.size()) + "-" + blake3_hex(kTool).substr(0, 12));
  EXPECT_NE(ocr_install_name("#!/bin/sh\necho other\n"), name);
}

TEST(OcrInstall, WritesThePrivateCopyOnceAndReusesIt) {
  TempHome home;
  const fs::path folder = home.path("run/quorvel");
  const auto installed = install_ocr_tool(folder, kTool, geteuid());
  ASSERT_TRUE(installed);
  EXPECT_EQ(*installed, folder / ocr_install_name(kTool));
  EXPECT_EQ(read_text_file(*installed), kTool);
  EXPECT_EQ(mode_of(folder), 0700);
  EXPECT_EQ(mode_of(*installed), 0700);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);  // no staging file left

  struct stat before {};
  stat(installed->c_str(), &before);
  ASSERT_EQ(install_ocr_tool(folder, kTool, geteuid()), installed);
  struct stat after {};
  stat(installed->c_str(), &after);
  // A rewrite would rename a new staging file over the name while the old file still exists, so
  // the inode number would have to differ.
  EXPECT_EQ(before.st_ino, after.st_ino);  // reused, not rewritten
  EXPECT_EQ(run(*installed), "real tool");
}

TEST(OcrInstall, FolderOpenToOthersIsClosedFirst) {
  TempHome home;
  const fs::path folder = home.path("run/quorvel");
  fs::create_directories(folder);
  // 0777 has bits in common with 0077, which is what makes the installer set the folder to 0700
  // instead of refusing it.
  chmod(folder.c_str(), 0777);
  ASSERT_TRUE(install_ocr_tool(folder, kTool, geteuid()));
  EXPECT_EQ(mode_of(folder), 0700);
}

TEST(OcrInstall, FolderOfAnotherUserOrASymlinkIsNotUsed) {
  TempHome home;
  const fs::path folder = home.path("run/quorvel");
  // The folder is created by the current user but checked against the next user id, so it is
  // refused before a tool is written into it.
  EXPECT_FALSE(install_ocr_tool(folder, kTool, geteuid() + 1));
  EXPECT_FALSE(fs::exists(folder / ocr_install_name(kTool)));

  fs::create_directories(home.path("elsewhere"));
  // The refused call above has already made the parent folder `run`, which the link needs. The
  // link's target belongs to this user, so only the refusal to follow links can turn it down.
  fs::create_directory_symlink(home.path("elsewhere"), home.path("run/linked"));
  EXPECT_FALSE(install_ocr_tool(home.path("run/linked"), kTool, geteuid()));
}

void plant_file(const fs::path& target, std::string_view bytes, mode_t mode) {
  std::ofstream(target, std::ios::binary) << bytes;
  // Set after the write, because the mode of a newly created file is narrowed by the umask.
  chmod(target.c_str(), mode);
}

// Files found under the install name that must never run: each is replaced by the real tool.
TEST(OcrInstall, PlantedFileIsReplacedAndNeverRun) {
  std::string same_size(kTool);
  // Both words have four letters, so the size check passes and only the comparison of the bytes
  // can tell the files apart.
  same_size.replace(same_size.find("real"), 4, "fake");
  struct Case {
    const char* what;
    std::function<void(const TempHome&, const fs::path&)> plant;
    bool needs_root = false;
  };
  // Each case fails a different check of the installer: size, content, write bits (0777 & 0022 is
  // not 0), the owner's execute bit, opening without following links, and owner.
  const Case cases[] = {
      {"other bytes", [](auto&, auto& target) { plant_file(target, kPlanted, 0700); }},
      {"other bytes of the same size", [&](auto&, auto& target) { plant_file(target, same_size, 0700); }},
      {"the tool, writable by others", [](auto&, auto& target) { plant_file(target, kTool, 0777); }},
      {"the tool, not executable", [](auto&, auto& target) { plant_file(target, kTool, 0600); }},
      {"a link to a copy of the tool",
       [](auto& home, auto& target) { fs::create_symlink(home.write("shared/copy", kTool), target); }},
      {"the tool, owned by another user",
       [](auto&, auto& target) {
         // 0755 passes the checks of write and execute bits, which leaves the owner as the only
         // difference.
         plant_file(target, kTool, 0755);
         ASSERT_EQ(chown(target.c_str(), 65534, 65534), 0);
       },
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.needs_root && geteuid() != 0) {
      std::cerr << "skipped, needs root to give a file away: " << c.what << "\n";
      continue;
    }
    TempHome home;
    const fs::path folder = home.path("run/quorvel");
    fs::create_directories(folder);
    chmod(folder.c_str(), 0700);
    const fs::path target = folder / ocr_install_name(kTool);
    c.plant(home, target);

    ASSERT_EQ(install_ocr_tool(folder, kTool, geteuid()), target);
    struct stat st {};
    // lstat again, so a link left in place would show as a link and not as the regular file behind
    // it.
    ASSERT_EQ(lstat(target.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    EXPECT_EQ(read_text_file(target), kTool);
    EXPECT_EQ(run(target), "real tool");
    EXPECT_FALSE(fs::exists(folder / "planted-ran"));
  }
}

TEST(OcrInstall, FolderComesFromTheRuntimeFolderElseTheDataFolder) {
  TempHome home;  // restores the variables below when it ends
  setenv("XDG_RUNTIME_DIR", "/run/user/1000", 1);
  EXPECT_EQ(ocr_install_folder(), fs::path("/run/user/1000/quorvel"));
  // Without a leading slash the value is ignored, and the lookup goes on to XDG_DATA_HOME.
  setenv("XDG_RUNTIME_DIR", "relative/run", 1);
  setenv("XDG_DATA_HOME", "/data", 1);
  EXPECT_EQ(ocr_install_folder(), fs::path("/data/com.quorvel.app"));
  unsetenv("XDG_RUNTIME_DIR");
  unsetenv("XDG_DATA_HOME");
  EXPECT_EQ(ocr_install_folder(), home.data_dir());
}

// The installed tool can be taken away while the program runs (its runtime folder cleaned): the
// next reading installs it again instead of going on without text.
TEST(OcrInstall, AToolTakenAwayIsInstalledAgain) {
  const std::string_view tool = embedded_ocr_tool();
  struct Case {
    const char* what;
    std::function<void(const fs::path&)> take_away;
  };
  const Case cases[] = {
      {"its folder removed", [](const fs::path& installed) { fs::remove_all(installed.parent_path()); }},
      {"the file removed", [](const fs::path& installed) { fs::remove(installed); }},
      {"other bytes in its place",
       [](const fs::path& installed) {
         fs::remove(installed);
         // This is again a regular, executable file at the same path; only its identity or change
         // time shows that it is not the one installed.
         plant_file(installed, kPlanted, 0700);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TempHome home;  // a runtime folder to install into again
    // This may be the path kept from an earlier call, in another folder than the one now named by
    // the environment, so `again` is not compared with it.
    const auto installed = ocr_helper_path();
    ASSERT_TRUE(installed);
    c.take_away(*installed);
    const auto again = ocr_helper_path();
    ASSERT_TRUE(again);
    EXPECT_EQ(mode_of(*again), 0700);
    EXPECT_TRUE(read_text_file(*again) == tool);  // not printed: the tool is a program
  }
}

TEST(OcrInstall, EmbeddedToolIsAnExecutable) {
  const std::string_view tool = embedded_ocr_tool();
  // Stops here on a shorter tool, before the first four bytes are compared.
  ASSERT_GT(tool.size(), 4u);
  // The literal is in two parts because `E` is a hex digit and would otherwise be read as part of
  // the \x7f escape.
  EXPECT_EQ(tool.substr(0, 4), "\x7f" "ELF");
}

}  // namespace
}  // namespace quorvel
