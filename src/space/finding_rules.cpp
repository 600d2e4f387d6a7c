/*
 * Turns a measured folder tree and the walk's candidates into two lists: folders that could be
 * cleared, and the largest files. A collector runs the folder rules in turn, each appending to one
 * shared vector, and then sorts that vector and removes overlaps, so no space is offered twice.
 * Big files take a separate path and are not compared with the folder findings. Most sizes come
 * from the tree, but the cache and project rules also look at the disk.
 */
#include "space/finding_rules.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <string_view>

#include "space/friendly_app_name.h"
#include "space/idle_project.h"
#include "space/regenerable_folder.h"
#include "space/scan_tables.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxBigFiles = 50;
// Compared with > before a push, so the stack can reach five names and a cache can be matched at
// the sixth level.
constexpr size_t kMaxWebViewStack = 4;

bool listed(std::span<const std::string_view> list, std::string_view word) {
  return std::find(list.begin(), list.end(), word) != list.end();
}

// Rules A to C read only ordinary folders and folders measured whole.
bool suitable(const FolderNode& node) { return !node.note || node.note == FolderNote::Whole; }

StorageFinding folder_finding(const fs::path& path, std::string title, std::string detail, FindingGroup group,
                              FindingSafety safety, const FolderNode& node) {
  StorageFinding finding;
  finding.path = path_text(path);
  finding.title = std::move(title);
  finding.detail = std::move(detail);
  finding.group = group;
  finding.safety = safety;
  finding.bytes = node.bytes;
  finding.items = node.items;
  return finding;
}

class FindingCollector {
 public:
  // Keeps references only: the tree, home path and thresholds must outlive the collector.
  FindingCollector(const FolderNode& root, const fs::path& home, const ScanThresholds& thresholds)
      : root_(root), home_(home), thresholds_(thresholds) {}

  // A: developer caches at fixed places.
  void developer_caches() {
    // Table paths are relative to the home folder: the same path finds the node in the tree and,
    // joined to home_, gives the finding's full path.
    for (const auto& place : developer_cache_places()) {
      const FolderNode* node = find_folder_node(root_, fs::path(place.path));
      if (!node || !big_enough(*node)) continue;
      found_.push_back(folder_finding(home_ / place.path, std::string(place.title), std::string(place.detail),
                                      FindingGroup::Developer, FindingSafety::Safe, *node));
    }
  }

  // Whether the folder holds, within three levels, something that keeps history or a login: its
  // program does not make that again, so clearing it loses the user's work or signs them out.
  static bool keeps_history_or_login(const fs::path& folder) {
    constexpr size_t kMaxEntries = 5000;
    std::error_code error;
    size_t seen = 0;
    for (auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         !error && it != fs::recursive_directory_iterator() && seen < kMaxEntries; it.increment(error), ++seen) {
      if (listed(history_or_login_names(), it->path().filename().string())) return true;
      // Depth counts from 0 for direct children, so an entry at depth 2, such as a/b/c, has its
      // own name checked but is not entered.
      if (it.depth() >= 2) it.disable_recursion_pending();
    }
    return false;
  }

  // B: every application's cache folder in `relative` (Library/Caches; ~/.cache on Linux).
  void app_caches(std::string_view relative) {
    const FolderNode* caches = find_folder_node(root_, fs::path(relative));
    if (!caches) return;
    for (const auto& child : caches->children) {
      const std::string lower = lower_case(child.name);
      // These tests need only the tree, so they come before keeps_history_or_login, which reads
      // the disk. Prefixes and system names are matched in lower case.
      if (lower.starts_with("com.apple.") || lower.starts_with("com.quorvel.") || lower.starts_with('.') ||
          listed(system_cache_names(), lower) || !big_enough(child)) {
        continue;
      }
      const fs::path path = home_ / relative / child.name;
      if (keeps_history_or_login(path)) continue;
      const auto tools = developer_cache_folders();
      // Known developer tools are matched by exact name, case included, and bring their own title
      // and safety from the table; other folders get the general cache wording.
      const auto tool = std::find_if(tools.begin(), tools.end(), [&](const auto& t) { return t.name == child.name; });
      if (tool != tools.end()) {
        found_.push_back(folder_finding(path, std::string(tool->title), std::string(tool->detail),
                                        FindingGroup::Developer, tool->safety, child));
      } else {
        found_.push_back(folder_finding(path, fmt::format("{} cache", friendly_app_name(child.name)),
                                        "Apps make their caches again when they need them. Quit the app first if it's open.",
                                        FindingGroup::Caches, FindingSafety::Safe, child));
      }
    }
  }

  // C: web-view caches two to six levels inside `relative` (Library/Application Support; ~/.config).
  void web_view_caches(std::string_view relative) {
    const FolderNode* support = find_folder_node(root_, fs::path(relative));
    if (!support) return;
    std::vector<std::string> stack;
    search_web_views(*support, home_ / relative, stack);
  }

  // D: package folders of idle projects.
  void idle_projects(const std::vector<DeveloperFolderCandidate>& candidates, int64_t now) {
    for (const auto& candidate : candidates) {
      // The size test comes first because the next two steps examine the project on disk.
      if (candidate.bytes < thresholds_.min_finding_bytes) continue;
      auto regenerable = detect_regenerable_folder(candidate.path);
      if (!regenerable) continue;
      const auto newest = newest_project_change(candidate.path.parent_path(), candidate.path);
      // A project whose last change cannot be told is left out. An age of exactly idle_seconds
      // counts as idle.
      if (!newest || now - *newest < thresholds_.idle_seconds) continue;
      StorageFinding finding;
      finding.path = path_text(candidate.path);
      finding.title = std::move(regenerable->title);
      finding.detail = std::move(regenerable->detail);
      finding.group = FindingGroup::Projects;
      finding.safety = FindingSafety::Reinstall;
      finding.bytes = candidate.bytes;
      finding.items = candidate.items;
      finding.modified = newest;
      // Marks the finding as a developer folder for the check that goes with it; the folder rules
      // above leave this field at its default.
      finding.check.kind = FindingCheck::Kind::DevFolder;
      found_.push_back(std::move(finding));
    }
  }

  // E: largest first (stable), then nested findings give way to the larger one kept before them.
  std::vector<StorageFinding> ordered() && {
    // Largest first means a finding is compared only with ones at least as big. With equal sizes
    // the one found earlier goes first, so the order of the rules matters.
    std::stable_sort(found_.begin(), found_.end(),
                     [](const StorageFinding& a, const StorageFinding& b) { return a.bytes > b.bytes; });
    std::vector<StorageFinding> kept;
    for (auto& finding : found_) {
      const fs::path path(finding.path);
      // Tested both ways round, as the larger finding may be the inner or the outer folder. With
      // a/b at 900 bytes and a/b/c at 300, only a/b stays.
      const bool nested = std::any_of(kept.begin(), kept.end(), [&](const StorageFinding& other) {
        const fs::path other_path(other.path);
        return relative_inside(path, other_path) || relative_inside(other_path, path);
      });
      if (!nested) kept.push_back(std::move(finding));
    }
    return kept;
  }

 private:
  bool big_enough(const FolderNode& node) const { return suitable(node) && node.bytes >= thresholds_.min_finding_bytes; }

  // Walks the tree depth first, with stack holding the folder names between the search root and
  // `folder`. Each push is matched by a pop, so siblings see the same stack.
  void search_web_views(const FolderNode& folder, const fs::path& path, std::vector<std::string>& stack) {
    for (const auto& child : folder.children) {
      if (!suitable(child)) continue;
      // A cache name directly under the search root has no application folder above it, so it is
      // entered like any other folder. A deeper match is not entered, even when it is too small to
      // report.
      if (listed(web_view_cache_names(), child.name) && !stack.empty()) {
        if (child.bytes >= thresholds_.min_finding_bytes) add_web_view_cache(child, path / child.name, stack);
        continue;
      }
      if (stack.size() > kMaxWebViewStack) continue;
      stack.push_back(child.name);
      search_web_views(child, path / child.name, stack);
      stack.pop_back();
    }
  }

  void add_web_view_cache(const FolderNode& cache, const fs::path& path, const std::vector<std::string>& stack) {
    const std::string label = web_view_app_label(stack);
    found_.push_back(folder_finding(path, fmt::format("{} · {}", label, cache.name),
                                    fmt::format("{} makes this again as you use it. Quit {} first if it's open.", label, label),
                                    FindingGroup::Caches, FindingSafety::Safe, cache));
  }

  static bool profile_name(const std::string& name) {
    return name.starts_with("Profile ") || listed(web_view_profile_names(), name);
  }

  // The application's name from the folders above its cache: up to two leading names that are
  // not profile folders.
  static std::string web_view_app_label(const std::vector<std::string>& stack) {
    std::string label;
    // The stack has at least one name here, because a cache is matched only below the first level.
    // "Vendor", "App", "Profile 1" gives "Vendor App"; "App", "Profile 1" gives "App".
    if (!profile_name(stack[0])) {
      label = stack[0];
      if (stack.size() > 1 && !profile_name(stack[1])) label += " " + stack[1];
    }
    // Compared with the whole label, so a second name that is not a profile keeps these cases from
    // matching.
    if (label == "Code - Insiders") return "VS Code Insiders";
    if (label == "Code") return "VS Code";
    return friendly_app_name(label);
  }

  const FolderNode& root_;
  const fs::path& home_;
  const ScanThresholds& thresholds_;
  std::vector<StorageFinding> found_;
};

// F: the largest files, each with the size and time it must still have when cleared.
std::vector<StorageFinding> big_file_findings(std::vector<LargeFileCandidate> candidates) {
  // Sorted before the cut to 50, so the smallest are dropped; equal sizes keep the order they came
  // in.
  std::stable_sort(candidates.begin(), candidates.end(),
                   [](const LargeFileCandidate& a, const LargeFileCandidate& b) { return a.bytes > b.bytes; });
  if (candidates.size() > kMaxBigFiles) candidates.resize(kMaxBigFiles);
  std::vector<StorageFinding> files;
  for (auto& candidate : candidates) {
    const fs::path path(candidate.path);
    StorageFinding finding;
    finding.title = file_name_text(path);
    // substr(1) drops the dot, so "a.PDF" is looked up as "pdf". A name such as ".profile" has no
    // extension and gives an empty string.
    const std::string extension = path.has_extension() ? path.extension().string().substr(1) : std::string();
    finding.kind = file_kind_from_extension(lower_case(extension));
    finding.group = FindingGroup::Files;
    finding.safety = FindingSafety::Yours;
    finding.bytes = candidate.bytes;
    finding.items = 1;
    finding.modified = candidate.modified;
    // The check holds candidate.size, while the sort and the shown figure use candidate.bytes; the
    // two fields are not interchangeable.
    finding.check = FindingCheck{FindingCheck::Kind::File, candidate.modified, candidate.size};
    finding.path = std::move(candidate.path);
    files.push_back(std::move(finding));
  }
  return files;
}

}  // namespace

FindingLists run_finding_rules(const FolderNode& root, const fs::path& home,
                               const std::vector<DeveloperFolderCandidate>& developer_folders,
                               std::vector<LargeFileCandidate> large_files, const ScanThresholds& thresholds,
                               int64_t now) {
  FindingCollector collector(root, home, thresholds);
  // Both the macOS and the Linux places are tried on every system; a folder absent from the tree
  // adds nothing.
  collector.developer_caches();
  collector.app_caches("Library/Caches");
  collector.app_caches(".cache");
  collector.web_view_caches("Library/Application Support");
  collector.web_view_caches(".config");
  collector.idle_projects(developer_folders, now);
  // ordered() consumes the collector, so it must come after the last rule.
  return FindingLists{std::move(collector).ordered(), big_file_findings(std::move(large_files))};
}

}  // namespace quorvel
