/*
 * Builds the folder index from disk and keeps the last one for reuse. A load on the cache either
 * returns a copy of its stored index or starts a walk: existing roots that aren't left out are
 * recorded and descended into, then work folders are picked from the finished list. The walk tags
 * folders below a code project, and the picking step relies on that tag. Only the cache holds
 * state between calls, and its mutex guards it.
 */
#include "engine/known_folders/known_folder_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <mutex>
#include <optional>

#include "engine/known_folders/known_folder_tables.h"
#include "understand/kinds/package_extension.h"
#include "understand/words/no_party_name.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/standard_folders.h"
#include "util/text/name_words.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

constexpr size_t kMaxFolders = 8000;
// Bounds the folder being listed, not the entries found: a folder at depth 5 is still listed and
// its children are recorded at depth 6, but those aren't entered.
constexpr unsigned kMaxWalkDepth = 5;
constexpr int64_t kCacheSeconds = 120;

bool listed_in(std::span<const std::string_view> names, std::string_view name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

bool inside_any(const std::filesystem::path& path, const std::vector<std::filesystem::path>& folders) {
  return std::any_of(folders.begin(), folders.end(), [&](const auto& f) { return path_is_within(path, f); });
}

// lstat doesn't follow links, so a linked folder is not entered, which keeps link cycles out of
// the walk.
bool is_real_folder(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

class Walker {
 public:
  Walker(const std::vector<std::filesystem::path>& left_out, std::vector<FolderEntry>& out)
      : left_out_(left_out), out_(out) {}

  void walk(const std::filesystem::path& folder, unsigned depth, bool in_project) {
    // Checked once per listing, so one large folder can push the list past the limit; the loader
    // trims it afterwards.
    if (depth > kMaxWalkDepth || out_.size() >= kMaxFolders) return;
    for (const auto& entry : list_folder_entries(folder)) {
      const std::string name = file_name_text(entry);
      if (name.empty() || name.starts_with('.') || listed_in(folder_names_never_entered(), name) ||
          is_package_extension(name)) {
        continue;
      }
      if (!is_real_folder(entry) || inside_any(entry, left_out_)) continue;
      // The tag describes the folders above, so a project's own entry has it false while
      // everything below gets true. Picking work folders therefore looks for the markers again.
      out_.push_back({entry, lower_case(name), depth + 1, in_project});
      walk(entry, depth + 1, in_project || is_project_folder(entry));
    }
  }

 private:
  const std::vector<std::filesystem::path>& left_out_;
  std::vector<FolderEntry>& out_;
};

bool is_generic_name(std::string_view name) { return listed_in(generic_work_folder_names(), name); }

std::optional<WorkFolder> as_work_folder(const FolderEntry& entry) {
  if (entry.in_project || is_project_folder(entry.path)) return std::nullopt;
  const std::string parent = lower_case(file_name_text(entry.path.parent_path()));
  if (!listed_in(work_folder_parent_names(), parent)) return std::nullopt;
  const std::string name = file_name_text(entry.path);
  // Four bytes is the shortest accepted: "acme" passes, "abc" doesn't. The generic list is tried
  // against both these words and the lower-cased name, as the two can differ.
  const std::string words = name_to_words(name);
  // "2025.Q1", "v1.2 drafts", "Payslips": the user's folders for periods, versions and sorts.
  if (words.size() <= 3 || is_generic_name(words) || names_no_party(name) || is_generic_name(entry.name)) {
    return std::nullopt;
  }
  return WorkFolder{name, words, entry.path};
}

std::vector<WorkFolder> find_work_folders(const std::vector<FolderEntry>& folders) {
  std::vector<WorkFolder> found;
  for (const auto& entry : folders) {
    if (auto work = as_work_folder(entry)) found.push_back(std::move(*work));
  }
  // Stable, so among equal lengths the walk order stays, and the folder walked first is the one
  // kept when neighbours share the same words.
  std::stable_sort(found.begin(), found.end(),
                   [](const WorkFolder& a, const WorkFolder& b) { return a.words.size() > b.words.size(); });
  std::vector<WorkFolder> unique;
  for (auto& work : found) {
    if (!unique.empty() && unique.back().words == work.words) continue;
    unique.push_back(std::move(work));
  }
  return unique;
}

}  // namespace

KnownFolderIndex load_known_folder_index(const std::filesystem::path& home,
                                         const std::vector<std::filesystem::path>& left_out) {
  KnownFolderIndex index;
  Walker walker(left_out, index.folders);
  for (const std::filesystem::path& root : known_folder_root_paths(home)) {
    // This check follows links, unlike the one inside the walk, so a root that is itself a link to
    // a folder is indexed.
    std::error_code error;
    if (!std::filesystem::is_directory(root, error) || inside_any(root, left_out)) continue;
    index.folders.push_back({root, lower_case(file_name_text(root)), 1, false});
    walker.walk(root, 1, false);
  }
  // Trimmed before work folders are picked, so none of them is missing from the folder list.
  if (index.folders.size() > kMaxFolders) index.folders.resize(kMaxFolders);
  index.work_folders = find_work_folders(index.folders);
  return index;
}

std::vector<std::filesystem::path> known_folder_root_paths(const std::filesystem::path& home) {
  const StandardFolders standard = read_standard_folders(home);
  std::vector<std::filesystem::path> roots;
  const auto add = [&](const std::filesystem::path& root) {
    if (std::ranges::find(roots, root) == roots.end()) roots.push_back(root);
  };
  for (StandardFolder folder : {StandardFolder::Documents, StandardFolder::Desktop, StandardFolder::Pictures,
                                StandardFolder::Videos, StandardFolder::Music}) {
    add(standard[folder]);
  }
  for (std::string_view name : known_folder_roots()) add(home / name);
  return roots;
}

// Steps through both paths by component, so "/a/bc" fails against "/a/b" at "bc". A path shorter
// than the folder fails too, and an empty folder contains everything.
bool path_is_within(const std::filesystem::path& path, const std::filesystem::path& folder) {
  auto p = path.begin();
  for (auto f = folder.begin(); f != folder.end(); ++f, ++p) {
    if (f->empty() && std::next(f) == folder.end()) break;  // a trailing separator
    if (p == path.end() || *p != *f) return false;
  }
  return true;
}

bool is_project_folder(const std::filesystem::path& folder) {
  std::error_code error;
  return std::any_of(project_marker_names().begin(), project_marker_names().end(),
                     [&](std::string_view marker) { return std::filesystem::exists(folder / marker, error); });
}

KnownFolderIndex KnownFolderCache::load(const std::filesystem::path& home,
                                        const std::vector<std::filesystem::path>& left_out,
                                        const std::string& moves_stamp, const Clock& clock) {
  // Held through the walk, so a second caller waits and can then reuse the result instead of
  // walking the disk as well.
  std::lock_guard<std::mutex> lock(mutex_);
  Key key{home, left_out, moves_stamp};
  const int64_t now = clock.uptime_seconds();
  // An index built at second 1000 serves until 1119 and is rebuilt at 1120. Before the first build
  // `key_` is empty and matches nothing.
  if (key_ == key && now - built_at_ < kCacheSeconds) return index_;
  index_ = load_known_folder_index(home, left_out);
  ++walks_;
  key_ = std::move(key);
  built_at_ = now;
  return index_;
}

uint64_t KnownFolderCache::walk_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return walks_;
}

}  // namespace quorvel
