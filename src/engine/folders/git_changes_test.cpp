#include "engine/folders/git_changes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "support/git_checkout.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;
using testing::committed_repository;
using testing::git;
using testing::quoted;

// A checkout with a submodule "lib", which has a submodule "deep" of its own, all committed and
// checked out.
fs::path checkout_with_submodules(const testing::TempHome& home) {
  const fs::path inner = committed_repository(home.path("sources/inner"));
  const fs::path module = committed_repository(home.path("sources/module"));
  git(module, "submodule add -q " + quoted(inner) + " deep");
  git(module, "commit -qm deep");
  const fs::path outer = committed_repository(home.path("outer"));
  git(outer, "submodule add -q " + quoted(module) + " lib");
  git(outer, "commit -qm lib");
  git(outer, "submodule update -q --init --recursive");
  return outer;
}

void write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

TEST(GitChanges, WorkInsideSubmodulesCounts) {
  struct Case {
    std::string name;
    std::function<void(const fs::path& outer)> change;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"nothing changed", [](const fs::path&) {}, false},
      {"a new file in the submodule", [](const fs::path& o) { write(o / "lib/notes.txt", "x"); }, true},
      {"an edited file in the submodule", [](const fs::path& o) { write(o / "lib/README.md", "# edited\n"); }, true},
      {"an edit two submodules down", [](const fs::path& o) { write(o / "lib/deep/README.md", "# edited\n"); }, true},
      {"another commit checked out in the submodule",
       [](const fs::path& o) { git(o / "lib", "commit -q --allow-empty -m more"); }, true},
      {"the submodule's new commit staged",
       [](const fs::path& o) {
         git(o / "lib", "commit -q --allow-empty -m more");
         git(o, "add lib");
       },
       true},
      {"the submodule's folder removed", [](const fs::path& o) { fs::remove_all(o / "lib"); }, true},
      {"the submodule's folder replaced by a link",
       [](const fs::path& o) {
         fs::rename(o / "lib", o / "lib-moved");
         fs::create_directory_symlink(o / "lib-moved", o / "lib");
       },
       true},
      {"the submodule never checked out", [](const fs::path& o) { git(o, "submodule deinit -q -f lib"); }, false},
  };
  testing::TempHome home;
  const fs::path made = checkout_with_submodules(home);
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    // Each case changes its own copy; git keeps the submodules' places relative, so a copy is whole.
    const fs::path outer = home.path("cases") / std::to_string(i);
    fs::create_directories(outer.parent_path());
    fs::copy(made, outer, fs::copy_options::recursive | fs::copy_options::copy_symlinks);
    c.change(outer);
    EXPECT_EQ(has_uncommitted_git_changes(outer), c.changed) << c.name;
  }
}

// A repository in format 1 or later is not read, with extensions or without: it counts as holding
// changes, in its own checkout and in a worktree that shares it.
TEST(GitChanges, ANewerRepositoryFormatCountsAsChanges) {
  struct Case {
    std::string extension;  // a setting of the repository's, besides its format
    int format;
    bool changed;
  };
  const std::vector<Case> cases = {
      {"", 0, false},
      {"", 1, true},
      {"extensions.worktreeConfig true", 1, true},
      {"extensions.partialClone origin", 1, true},
  };
  for (const Case& c : cases) {
    testing::TempHome home;
    const fs::path checkout = committed_repository(home.path("main"));
    git(checkout, "worktree add -q " + quoted(home.path("linked")));
    git(checkout, "config core.repositoryformatversion " + std::to_string(c.format));
    if (!c.extension.empty()) git(checkout, "config " + c.extension);
    const std::string name = "format " + std::to_string(c.format) + " " + c.extension;
    EXPECT_EQ(has_uncommitted_git_changes(checkout), c.changed) << name;
    EXPECT_EQ(has_uncommitted_git_changes(home.path("linked")), c.changed) << name << ", linked worktree";
  }
}

}  // namespace
}  // namespace quorvel
