/*
 * Covers how a folder is recognised and what shows it to be in use: stack labels from marker
 * files, roles from names and file counts, lookups in shell history and SSH configuration,
 * uncommitted git work, and the choice of workspace folders. Each test that needs files builds a
 * temporary home of its own, so no test depends on what another wrote. The role tests hand in file
 * counts as data instead of scanning, and the workspace test works on a made-up list of folders.
 * The git test needs a git command on the PATH.
 */
#include <gtest/gtest.h>

#include "engine/folders/folder_role.h"
#include "engine/folders/git_changes.h"
#include "engine/folders/live_use.h"
#include "engine/folders/project_stack.h"
#include "engine/folders/workspace_folders.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

// Several cases hold keys of two stacks, and the more specific one has to win: next beats react,
// electron beats vue, expo beats react. "react-dom" alone must not count as "react", so it falls
// through to Node.js, as empty text does.
TEST(ProjectStack, PackageJsonKeysInOrder) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {R"({"dependencies":{"react":"18","next":"14"}})", "Next.js"},
      {R"({"dependencies":{"react-dom":"18"}})", "Node.js"},
      {R"({"dependencies":{"react":"18"}})", "React"},
      {R"({"devDependencies":{"electron":"30","vue":"3"}})", "Desktop app"},
      {R"({"dependencies":{"expo":"1","react":"18"}})", "Mobile"},
      {"", "Node.js"},
  };
  for (const auto& [text, label] : cases) EXPECT_EQ(package_json_stack(text).label, label) << text;
  EXPECT_EQ(package_json_stack("").workspace_names,
            (std::vector<std::string>{"node", "nodejs", "javascript", "js", "projects"}));
}

// Pairs of folders differ by one marker: Cargo.toml alone is Rust, but with src-tauri beside it a
// desktop app; composer.json is PHP until it names laravel/framework. "wrapped" has no marker of
// its own, so its answer comes from the subfolder "only".
TEST(ProjectStack, MarkersOfTheFolderAndItsFirstSubfolders) {
  testing::TempHome home;
  auto stack_of = [&](const std::string& folder) {
    auto stack = detect_project_stack(home.path(folder));
    return stack ? stack->label : std::string("none");
  };
  home.write("tauri/Cargo.toml", "");
  home.write("tauri/src-tauri/main.rs", "");
  home.write("rust/Cargo.toml", "");
  home.write("laravel/composer.json", R"({"require":{"laravel/framework":"^11"}})");
  home.write("php/composer.json", "{}");
  home.write("unity/ProjectSettings/x", "");
  home.write("unity/Assets/y", "");
  home.write("ext/manifest.json", R"({"manifest_version":3})");
  home.write("wrapped/only/go.mod", "module x");
  home.write("plain/readme.txt", "");
  EXPECT_EQ(stack_of("tauri"), "Desktop app");
  EXPECT_EQ(stack_of("rust"), "Rust");
  EXPECT_EQ(stack_of("laravel"), "Laravel / PHP");
  EXPECT_EQ(stack_of("php"), "PHP");
  EXPECT_EQ(stack_of("unity"), "Unity");
  EXPECT_EQ(stack_of("ext"), "Browser extension");
  EXPECT_EQ(stack_of("wrapped"), "Go");
  EXPECT_EQ(stack_of("plain"), "none");
}

// Adds the per-extension counts into file_count so that the two agree: {"pem", 1} and {"pdf", 20}
// give 21 files.
FolderFacts facts_of(std::map<std::string, uint64_t> per_extension, uint64_t total_bytes = 1000) {
  FolderFacts facts;
  facts.per_extension = std::move(per_extension);
  for (const auto& [ext, n] : facts.per_extension) facts.file_count += n;
  facts.total_bytes = total_bytes;
  return facts;
}

TEST(FolderRole, RolesByNameAndContents) {
  testing::TempHome home;
  const KnownFolderIndex known;
  struct Case {
    std::string name;
    FolderFacts facts;
    std::string label;
    int confidence;
    std::string reason_start;
  };
  // An empty label means no role is expected. Some facts appear under two names to show that the
  // name decides: one pem among 20 pdf files is a key folder when called "keys" but nothing when
  // called "stuff", and one json file is an export only under "instagram-export".
  const std::vector<Case> cases = {
      {"keys", facts_of({{"pem", 1}, {"pdf", 20}}), "Keys & credentials", 94, "Holds 1 keys,"},
      {"stuff", facts_of({{"pem", 1}, {"pdf", 20}}), "", 0, ""},
      {"instagram-export", facts_of({{"json", 1}}), "Data export", 85, "Looks like a data export"},
      {"instagram", facts_of({{"json", 1}}), "", 0, ""},
      {"old stuff", facts_of({{"sql", 3}, {"txt", 1}}), "Database backup", 84, "Holds database"},
      {"landing", facts_of({{"fig", 1}, {"png", 5}}), "Design project", 84, "1 design source"},
      {"Acme Logos", facts_of({{"png", 4}, {"txt", 1}}), "Brand assets", 84, "A brand kit"},
      {"assets", facts_of({{"svg", 12}, {"png", 8}}, 100000), "Icon set", 84, "20 icons"},
      {"theme", facts_of({{"html", 1}, {"css", 3}, {"js", 2}, {"png", 1}, {"md", 3}}), "Website / template", 80,
       "HTML pages"},
  };
  for (const auto& c : cases) {
    const auto folder = home.path(c.name);
    // The folder stays empty on disk; the contents to be judged come from the facts in the table.
    std::filesystem::create_directories(folder);
    const auto role = detect_folder_role(folder, c.name, c.facts, StandardFolders(home.home()), known);
    if (c.label.empty()) {
      // The streamed message is evaluated only when the expectation fails, which is when role
      // holds a value, so reading role->label here is sound.
      EXPECT_FALSE(role.has_value()) << c.name << ": " << role->label;
      continue;
    }
    ASSERT_TRUE(role.has_value()) << c.name;
    EXPECT_EQ(role->label, c.label) << c.name;
    EXPECT_EQ(role->confidence, c.confidence) << c.name;
    EXPECT_TRUE(role->reason.starts_with(c.reason_start)) << c.name << ": " << role->reason;
  }
}

// The config line mixes an upper-case keyword, "=" without blanks, quotes and "~", so the key is
// found only if all four are understood. Confidence drops to 60, against 94 for the "keys" folder
// in the table above, while the destination is still proposed.
TEST(FolderRole, KeysInLiveUseAskFirst) {
  testing::TempHome home;
  const auto keys = home.path("Downloads/keys");
  home.write("Downloads/keys/id_work.pem", "-----BEGIN");
  home.write(".ssh/config", "Host work\n  IDENTITYFILE=\"~/Downloads/keys/id_work.pem\"\n");
  auto role = detect_folder_role(keys, "keys", facts_of({{"pem", 1}}), StandardFolders(home.home()), {});
  ASSERT_TRUE(role);
  EXPECT_EQ(role->confidence, 60);
  EXPECT_TRUE(role->reason.starts_with("Your SSH config points to keys in here")) << role->reason;
  EXPECT_EQ(role->destination, home.path("Documents/Security").string());
}

TEST(LiveUse, ShellHistoryForms) {
  testing::TempHome home;
  home.write(".zsh_history", ": 1:0;cd ~/Downloads/app2\n");
  // A bare relative name is not a mention: "ls app" must not match the app folder in the home,
  // which the second expectation checks.
  home.write(".bash_history", "ls app\n");
  EXPECT_TRUE(mentioned_in_shell_history(home.path("Downloads/app"), home.home()));  // substring match
  EXPECT_FALSE(mentioned_in_shell_history(home.path("app"), home.home()));
  // Replaces the earlier history with a line that spells the path out in full, the absolute form
  // next to the "~/" one above.
  home.write(".bash_history", "cat " + home.path("notes").string() + "/a.txt\n");
  EXPECT_TRUE(mentioned_in_shell_history(home.path("notes"), home.home()));
}

TEST(LiveUse, GitStatusWithoutRunningRepositoryCommands) {
  testing::TempHome home;
  const auto repo = home.path("repo");
  const auto marker = home.path("hook-ran");
  std::filesystem::create_directories(repo);
  EXPECT_FALSE(has_uncommitted_git_changes(repo));  // no .git at all
  ASSERT_EQ(std::system(("git -c init.defaultBranch=main init -q '" + repo.string() + "'").c_str()), 0);
  // A repository that would run a command whenever `git status` runs.
  ASSERT_EQ(std::system(("git -C '" + repo.string() + "' config core.fsmonitor 'touch " + marker.string() + "'").c_str()),
            0);
  // A fresh repository without commits or files counts as clean, even with the fsmonitor command
  // configured; one untracked file is then enough to change the answer.
  EXPECT_FALSE(has_uncommitted_git_changes(repo));
  home.write("repo/new.txt", "x");
  EXPECT_TRUE(has_uncommitted_git_changes(repo));
  EXPECT_FALSE(std::filesystem::exists(marker));

  // An empty .git folder is not a repository git can read. The answer is then true, so a state
  // that cannot be determined counts as uncommitted work.
  std::filesystem::create_directories(home.path("broken/.git"));
  EXPECT_TRUE(has_uncommitted_git_changes(home.path("broken")));
}

// Projects is chosen as the root although Code stands first in the list, and is also the answer
// for an empty list. "html" matches no entry, so the search goes on to "sites". Of the two folders
// named design, the one under Documents is expected.
TEST(Workspace, RootAndNamedChildren) {
  const std::filesystem::path home = "/h";
  const std::vector<FolderEntry> known = {
      {"/h/Code", "code", 1, false}, {"/h/Projects", "projects", 1, false}, {"/h/Projects/sites", "sites", 2, false},
      {"/h/Documents/Design", "design", 2, false}, {"/h/Code/design", "design", 2, true}};
  EXPECT_EQ(workspace_root_folder(known, home), "/h/Projects");
  EXPECT_EQ(find_workspace_child_named(known, home, {"html", "sites"}), std::filesystem::path("/h/Projects/sites"));
  EXPECT_EQ(design_folder_destination(known, StandardFolders(home)), "/h/Documents/Design");
  EXPECT_EQ(workspace_root_folder({}, home), "/h/Projects");
}

}  // namespace
}  // namespace quorvel
