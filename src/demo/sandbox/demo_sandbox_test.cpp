/*
 * Exercises reset_demo and apply_demo in a throwaway home, then collect_demo_files and
 * sandbox_settings on their own. The fixture hands the demo operations a root and a database below
 * the temporary data folder, so a test can look at the disk and at demo.db afterwards. A reset has
 * to come first where samples are needed, because apply_demo on a missing root answers an empty
 * state. Some tests loop over cases inside one home, so a later pass starts from what the earlier
 * one left behind.
 */
#include "demo/sandbox/demo_sandbox.h"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "app/db/database.h"
#include "app/settings/settings.h"
#include "engine/index/file_index.h"
#include "support/fake_clock.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::TempHome;
namespace fs = std::filesystem;

class DemoSandboxTest : public ::testing::Test {
 protected:
  // The root's name varies while the database stays demo.db, so a refused root can also be checked
  // for having created no database.
  DemoSandboxPaths paths(std::string_view root_name) const {
    return {home.data_dir() / root_name, home.data_dir() / "demo.db"};
  }
  // Must stay declared before settings: members are initialised in declaration order, and the
  // default settings are built from this home's path.
  TempHome home;
  testing::FakeClock clock{Clock::system().now_unix()};
  Settings settings = default_settings(home.home());
};

TEST_F(DemoSandboxTest, RootsNotNamedExactlyDemoSandboxAreRefused) {
  // One name differs in case, one is a character longer and one a character shorter, so a
  // comparison that ignores case or looks at a prefix would let one of them through.
  for (const char* name : {"Demo-Sandbox", "demo-sandbox2", "demo-sandbo"}) {
    // The literal folder has to be the one data_dir() names; otherwise the file would lie outside
    // the refused root and its survival would prove nothing.
    const auto kept = home.write(".local/share/com.quorvel.app/" + std::string(name) + "/keep.txt", "mine");
    const auto reset = reset_demo(paths(name), settings, clock);
    ASSERT_FALSE(reset) << name;
    EXPECT_EQ(reset.error().message, "Refusing to reset a non-demo folder");
    EXPECT_TRUE(fs::exists(kept)) << name;
    EXPECT_FALSE(fs::exists(home.data_dir() / "demo.db")) << name;
  }
}

TEST_F(DemoSandboxTest, LinkInPlaceOfTheSandboxGoesButItsTargetStays) {
  const auto target_file = home.write("Elsewhere/precious.txt", "keep me");
  fs::create_directories(home.data_dir());
  // A link to a folder, then one whose target is gone.
  for (const char* target : {"Elsewhere", "Gone"}) {
    // Creating a link does not need its target, so "Gone" gives a dangling link.
    fs::create_directory_symlink(home.path(target), home.data_dir() / "demo-sandbox");
    const auto reset = reset_demo(paths("demo-sandbox"), settings, clock);
    ASSERT_TRUE(reset) << target << ": " << reset.error().message;
    // is_symlink looks at the entry itself; exists would follow a dangling link and answer false
    // even if the link were still there.
    EXPECT_FALSE(fs::is_symlink(home.data_dir() / "demo-sandbox")) << target;
    EXPECT_EQ(reset->files.size(), 33u) << target;
    // Removes the real folder the reset built, since the next link cannot be created while the
    // name is taken.
    fs::remove_all(home.data_dir() / "demo-sandbox");
  }
  EXPECT_EQ(testing::read_text_file(target_file), "keep me");
  EXPECT_FALSE(fs::exists(home.path("Gone")));
}

TEST_F(DemoSandboxTest, ResetTwiceGivesTheSameSamplesAndAFreshDatabase) {
  const auto first = reset_demo(paths("demo-sandbox"), settings, clock);
  ASSERT_TRUE(first) << first.error().message;
  // Carrying out the demo in between means that equal results show a second reset that started
  // over, not one that found its samples untouched.
  ASSERT_TRUE(apply_demo(paths("demo-sandbox"), settings, clock));
  const auto second = reset_demo(paths("demo-sandbox"), settings, clock);
  ASSERT_TRUE(second) << second.error().message;
  ASSERT_EQ(second->files.size(), first->files.size());
  for (size_t i = 0; i < first->files.size(); ++i) {
    EXPECT_EQ(second->files[i].rel, first->files[i].rel);
    EXPECT_EQ(second->files[i].size, first->files[i].size);
  }
  EXPECT_EQ(second->moved, 0);
  // The second reset takes the texts the first one read: the plan is the same.
  const auto plan = [](const DemoState& state) {
    std::vector<std::string> lines;
    for (const auto& p : state.proposals) {
      lines.push_back(p.name + " | " + p.category + " | " + std::to_string(p.confidence) + " | " +
                      p.new_name.value_or("-") + " | " + fs::path(p.dest_dir).lexically_relative(state.root).string());
    }
    std::ranges::sort(lines);
    return lines;
  };
  EXPECT_EQ(plan(*second), plan(*first));
}

// A reset takes the text an earlier reset read from the same bytes instead of reading it again
// (recognising scans and pictures took seconds); a file whose bytes differ is read afresh.
TEST_F(DemoSandboxTest, AResetTakesTheTextsReadBeforeFromTheSameBytesOnly) {
  const std::string planted = "Invoice from Contoso Supplies. Invoice number: INV-7. Total due: EUR 480.00";
  for (const bool changed : {false, true}) {
    ASSERT_TRUE(reset_demo(paths("demo-sandbox"), settings, clock));
    const fs::path notes = home.data_dir() / "demo-sandbox/Downloads/notes.txt";
    {
      // The enclosing scope closes this connection before the next reset works on the same
      // database file.
      auto db = open_database(home.data_dir() / "demo.db");
      ASSERT_TRUE(db);
      // The planted text is not what the file says, so afterwards it tells the two sources apart:
      // the planted words mean reuse, the sample's own words mean a fresh reading.
      ASSERT_TRUE(db->execute("UPDATE files SET text = ?2 WHERE path = ?1", notes.string(), planted));
    }
    if (changed) std::ofstream(notes, std::ios::app) << " and more";
    ASSERT_TRUE(reset_demo(paths("demo-sandbox"), settings, clock));
    auto db = open_database(home.data_dir() / "demo.db");
    ASSERT_TRUE(db);
    const auto read = indexed_text(*db, notes.string());
    ASSERT_TRUE(read && *read) << changed;
    // The text expected after a change has no " and more" either, so the appended words must be
    // gone as well as the planted ones.
    EXPECT_EQ((*read)->text, changed ? "Meeting notes for Tamburn rollout" : planted) << changed;
  }
}

// The demo page promises the project folder is left alone; the user's own quiet days must not
// make it a proposal that "Organize everything" then carries out.
TEST_F(DemoSandboxTest, TheProjectFolderIsNeitherProposedNorMoved) {
  for (uint32_t quiet_days : {2u, 1u, 30u}) {
    settings.folderQuietDays = quiet_days;
    const auto reset = reset_demo(paths("demo-sandbox"), settings, clock);
    ASSERT_TRUE(reset) << reset.error().message;
    for (const auto& proposal : reset->proposals) {
      // Searches the whole source path, so a proposal for a file inside the folder fails the test
      // just as one for the folder itself does.
      EXPECT_EQ(proposal.src.find("My Project"), std::string::npos) << quiet_days << ": " << proposal.src;
    }
    ASSERT_TRUE(apply_demo(paths("demo-sandbox"), settings, clock));
    EXPECT_TRUE(fs::exists(home.data_dir() / "demo-sandbox/Desktop/My Project/todo.md")) << quiet_days;
  }
}

TEST_F(DemoSandboxTest, ApplyOnAMissingSandboxAnswersAnEmptyState) {
  // The data folder exists and the sandbox in it does not, so the empty answer is due to the
  // sandbox alone.
  fs::create_directories(home.data_dir());
  const auto applied = apply_demo(paths("demo-sandbox"), settings, clock);
  ASSERT_TRUE(applied) << applied.error().message;
  EXPECT_EQ(applied->root, (home.data_dir() / "demo-sandbox").string());
  EXPECT_TRUE(applied->files.empty());
  EXPECT_TRUE(applied->proposals.empty());
  EXPECT_EQ(applied->moved, 0);
}

TEST(DemoFiles, HiddenNamesAndLinksAreNotListed) {
  TempHome home;
  home.write("root/Downloads/a.txt", "a");
  home.write("root/Downloads/.DS_Store", "x");
  // The file's own name is ordinary; it is left out because the folder above it is hidden.
  home.write("root/.hidden/b.txt", "b");
  home.write("root/Desktop/c.txt", "cc");
  fs::create_symlink(home.path("root/Downloads/a.txt"), home.path("root/Downloads/link.txt"));
  const auto files = collect_demo_files(home.path("root"));
  std::vector<std::pair<std::string, uint64_t>> seen;
  for (const auto& file : files) seen.emplace_back(file.rel, file.size);
  // Directory iteration has no promised order, so the pairs are sorted before comparing.
  std::ranges::sort(seen);
  EXPECT_EQ(seen, (std::vector<std::pair<std::string, uint64_t>>{{"Desktop/c.txt", 2}, {"Downloads/a.txt", 1}}));
}

TEST(SandboxSettings, ReplacesOnlyTheFolderFieldsAndThePause) {
  Settings user = default_settings("/home/u");
  user.mode = Mode::Review;
  user.paused = true;
  user.protectedPaths = {"/home/u/Private"};
  // Differs from the zero expected below, which therefore cannot be the user's value carried over.
  user.stabilitySecs = 99;
  const Settings sandbox = sandbox_settings(user, "/data/demo-sandbox");
  EXPECT_EQ(sandbox.watched, (std::vector<std::string>{"/data/demo-sandbox/Downloads", "/data/demo-sandbox/Desktop"}));
  EXPECT_EQ(sandbox.archiveDir, "/data/demo-sandbox/Documents/Quorvel Archive");
  EXPECT_EQ(sandbox.protectedPaths, (std::vector<std::string>{"/data/demo-sandbox/Desktop/My Project"}));
  EXPECT_EQ(sandbox.stabilitySecs, 0u);
  EXPECT_FALSE(sandbox.paused);
  EXPECT_EQ(sandbox.mode, Mode::Review);
}

}  // namespace
}  // namespace quorvel
