/*
 * Turns the marker files of a folder into a stack label, and the label into workspace folder
 * names. The folder itself is tried first, then up to three of its subfolders. In each, a
 * package.json settles the matter by the keys in its text, and the other markers are tried only
 * where there is none. Both routes end in project_stack, which looks the label up in one fixed
 * table.
 */
#include "engine/folders/project_stack.h"

#include <array>
#include <functional>

#include "util/paths/file_name_text.h"
#include "util/paths/read_text_or_empty.h"

namespace quorvel {
namespace {

struct StackRow {
  std::string_view label;
  std::vector<std::string> names;
};

// Built once, on first use. The labels must be spelled exactly as in the two marker lists below,
// since project_stack joins them by plain comparison.
const std::vector<StackRow>& stack_table() {
  static const std::vector<StackRow> rows = {
      {"Mobile", {"mobile", "apps", "flutter", "react-native", "android", "ios"}},
      {"Next.js", {"nextjs", "next", "next.js"}},
      {"Angular", {"angular"}},
      {"Desktop app", {"desktop", "electron", "tauri"}},
      {"Vue", {"vue", "vuejs", "nuxt"}},
      {"Svelte", {"svelte", "sveltekit"}},
      {"React", {"react", "reactjs"}},
      {"Node.js", {"node", "nodejs", "javascript", "js", "projects"}},
      {"Laravel / PHP", {"php", "laravel"}},
      {"WordPress", {"wordpress", "wp", "php"}},
      {"PHP", {"php"}},
      {"Godot", {"godot", "games"}},
      {"Unity", {"unity", "games"}},
      {"Rust", {"rust"}},
      {"Go", {"go", "golang"}},
      {"Java", {"java", "spring"}},
      {"Python", {"python", "py"}},
      {"Browser extension", {"extensions", "extension", "chrome-extensions"}},
  };
  return rows;
}

// The quotes are part of the search, so "react" is not found inside "react-dom". The text is not
// parsed as JSON, so text that is cut short or malformed still gets an answer.
bool names_quoted(std::string_view text, std::string_view key) {
  const std::string quoted = "\"" + std::string(key) + "\"";
  return text.find(quoted) != std::string_view::npos;
}

bool exists_in(const std::filesystem::path& folder, std::string_view name) {
  std::error_code error;
  return std::filesystem::exists(std::filesystem::symlink_status(folder / name, error));
}

// Files and folders both count, as an .xcodeproj is itself a folder. The dot may not be the first
// character: "App.xcodeproj" matches, ".xcodeproj" does not. A read error ends the search with
// false.
bool has_entry_with_extension(const std::filesystem::path& folder, std::string_view extension) {
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    const std::string name = file_name_text(it->path());
    const auto dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0 && name.substr(dot + 1) == extension) return true;
  }
  return false;
}

std::optional<std::string_view> stack_from_markers(const std::filesystem::path& dir) {
  using Test = std::function<bool()>;
  auto has = [&](std::string_view name) { return exists_in(dir, name); };
  auto text_has = [&](std::string_view file, std::string_view needle) {
    return read_text_or_empty(dir / file).find(needle) != std::string::npos;
  };
  // Order matters, special before general: the Laravel and WordPress tests precede plain
  // composer.json, and Cargo.toml with a Tauri marker precedes Cargo.toml alone. The tests are
  // callables so that files are looked at only until the first hit; they refer to locals and must
  // not outlive this call.
  const std::vector<std::pair<Test, std::string_view>> markers = {
      {[&] { return has("artisan"); }, "Laravel / PHP"},
      {[&] { return text_has("composer.json", "laravel/framework"); }, "Laravel / PHP"},
      {[&] { return has("wp-config.php"); }, "WordPress"},
      {[&] { return has("wp-content"); }, "WordPress"},
      {[&] { return has("composer.json"); }, "PHP"},
      {[&] { return has("pubspec.yaml"); }, "Mobile"},
      {[&] { return has("build.gradle"); }, "Mobile"},
      {[&] { return has("build.gradle.kts"); }, "Mobile"},
      {[&] { return has("Podfile"); }, "Mobile"},
      {[&] { return has_entry_with_extension(dir, "xcodeproj"); }, "Mobile"},
      {[&] { return has("project.godot"); }, "Godot"},
      {[&] { return has("ProjectSettings") && has("Assets"); }, "Unity"},
      {[&] { return has("Cargo.toml") && (has("tauri.conf.json") || has("src-tauri")); }, "Desktop app"},
      {[&] { return has("Cargo.toml"); }, "Rust"},
      {[&] { return has("go.mod"); }, "Go"},
      {[&] { return has("pom.xml"); }, "Java"},
      {[&] { return has("pyproject.toml") || has("requirements.txt") || has("setup.py") || has("manage.py"); },
       "Python"},
      {[&] { return text_has("manifest.json", "manifest_version"); }, "Browser extension"},
  };
  for (const auto& [test, label] : markers) {
    if (test()) return label;
  }
  return std::nullopt;
}

std::optional<ProjectStack> stack_of(const std::filesystem::path& dir) {
  // Presence alone decides: with an empty or unreadable package.json the answer is Node.js, and a
  // Cargo.toml or go.mod beside it is not consulted.
  if (exists_in(dir, "package.json")) return package_json_stack(read_text_or_empty(dir / "package.json"));
  if (auto label = stack_from_markers(dir)) return project_stack(*label);
  return std::nullopt;
}

}  // namespace

ProjectStack project_stack(std::string_view label) {
  for (const auto& row : stack_table()) {
    if (row.label == label) return ProjectStack{std::string(row.label), row.names};
  }
  // A label missing from the table is kept, with no workspace names.
  return ProjectStack{std::string(label), {}};
}

ProjectStack package_json_stack(std::string_view text) {
  const std::array<std::pair<std::vector<std::string_view>, std::string_view>, 10> rows = {{
      {{"react-native"}, "Mobile"},
      {{"expo"}, "Mobile"},
      {{"@capacitor/core"}, "Mobile"},
      {{"@ionic/react"}, "Mobile"},
      {{"next"}, "Next.js"},
      {{"@angular/core"}, "Angular"},
      {{"@tauri-apps/api", "electron"}, "Desktop app"},
      {{"vue", "nuxt"}, "Vue"},
      {{"svelte"}, "Svelte"},
      {{"react"}, "React"},
  }};
  // Row order is the priority, not the order in the text: a project listing both react and next is
  // Next.js, because that row comes first.
  for (const auto& [keys, label] : rows) {
    for (auto key : keys) {
      if (names_quoted(text, key)) return project_stack(label);
    }
  }
  return project_stack("Node.js");
}

std::optional<ProjectStack> detect_project_stack(const std::filesystem::path& folder) {
  if (auto stack = stack_of(folder)) return stack;
  std::error_code error;
  int looked = 0;
  // The iterator's order is unspecified, so which three subfolders are tried depends on the file
  // system.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end && looked < 3;
       it.increment(error)) {
    // Plain files do not use up the limit of three. An entry that cannot be examined is skipped
    // too: increment sets the error anew, so the loop goes on.
    if (!it->is_directory(error)) continue;
    ++looked;
    if (auto stack = stack_of(it->path())) return stack;
  }
  return std::nullopt;
}

}  // namespace quorvel
