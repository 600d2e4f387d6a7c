/*
 * Decides which paths the organise run handles one by one, and stores the user's per-folder
 * choices that steer this. collect_folder_files supplies the starting entries and
 * load_folder_choices the choices; walk_items then takes paths off a stack and asks should_open
 * about each. A refused path becomes an item that stays whole, while an opened folder puts its
 * entries back on the stack one level deeper. Nothing is moved here: the file system is only read,
 * and the writes go to the folder_choices table.
 */
#include "engine/walk/folder_walk.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <string_view>

#include "engine/folders/folder_role.h"
#include "engine/folders/project_markers.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/paths/home_folder_text.h"

namespace quorvel {
namespace {

// Starting entries have depth 0, so folders at depths 0, 1 and 2 may be opened and one found at
// depth 3 stays whole, even if the user chose to sort it.
constexpr int kMaxOpenDepth = 2;

constexpr std::array<std::string_view, 9> kWebsiteExtensions = {"js", "ts", "htm", "css", "jsx", "tsx", "php", "html", "scss"};

// Only Other lets a folder be opened: an empty one has nothing to sort, and a website would break
// if its files were separated.
enum class Contents { Empty, Website, Other };

// Looks at the visible folders and files directly inside; stops at the first website file.
Contents scan_contents(const std::vector<std::filesystem::path>& entries) {
  bool has_content = false;
  for (const auto& entry : entries) {
    const std::string name = file_name_text(entry);
    // Hidden entries do not count as content, so a folder holding just .DS_Store is Empty.
    if (name.starts_with('.')) continue;
    // lstat does not follow links, so a symbolic link is neither folder nor file here, and a
    // folder holding nothing but links is Empty.
    struct stat info {};
    if (::lstat(entry.c_str(), &info) != 0) continue;
    if (S_ISDIR(info.st_mode)) {
      has_content = true;
    } else if (S_ISREG(info.st_mode)) {
      has_content = true;
      const std::string extension = split_file_name(name).extension;
      if (std::find(kWebsiteExtensions.begin(), kWebsiteExtensions.end(), extension) != kWebsiteExtensions.end()) {
        return Contents::Website;
      }
    }
  }
  return has_content ? Contents::Other : Contents::Empty;
}

// Whether a messy, generic folder should be opened (the steps after the user's choice).
bool is_messy_folder(const std::filesystem::path& folder, const std::filesystem::path& home) {
  // The parent is what is tested: Documents/Stuff stays whole as part of the user's own structure,
  // while Desktop/Stuff may be opened. The name is checked next, before the folder's contents are
  // read.
  if (!folder.has_parent_path() || !is_not_standard_home_folder(folder.parent_path(), home)) return false;
  if (!generic_folder_name_pattern().search(file_name_text(folder))) return false;
  if (first_project_marker(folder)) return false;
  return scan_contents(list_folder_entries(folder)) == Contents::Other;
}

// The order of the checks sets their rank. Depth, file type and protection come first, so a "sort"
// choice cannot override them; the choice in turn outranks the setting and the name test.
bool should_open(const std::filesystem::path& path, int depth, const std::map<std::string, std::string>& choices,
                 const Settings& settings, const std::filesystem::path& home, const ProtectionMatcher& matcher) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || depth > kMaxOpenDepth || !S_ISDIR(info.st_mode)) return false;
  if (folder_protection_reason(matcher, path, info.st_mode)) return false;
  // Choices are matched on the exact path text. A word other than "sort" or "keep" falls through
  // to the setting, as if nothing had been chosen.
  if (auto choice = choices.find(path.string()); choice != choices.end()) {
    if (choice->second == "sort") return true;
    if (choice->second == "keep") return false;
  }
  if (!settings.sortMessyFolders) return false;
  return is_messy_folder(path, home);
}

}  // namespace

std::vector<std::filesystem::path> collect_folder_files(const std::vector<std::filesystem::path>& folders) {
  std::vector<std::filesystem::path> out;
  for (const auto& folder : folders) {
    auto entries = list_folder_entries(folder);
    out.insert(out.end(), entries.begin(), entries.end());
  }
  return out;
}

Result<std::map<std::string, std::string>> load_folder_choices(const Database& db) {
  std::map<std::string, std::string> choices;
  auto done = db.for_each_row("SELECT path, choice FROM folder_choices",
                              [&](const Statement& s) { choices[s.text(0)] = s.text(1); });
  if (!done) return done.error();
  return choices;
}

Status store_folder_choice(const Database& db, const std::string& path, const std::string& choice, int64_t now) {
  // On a conflict only the choice is updated: storing "sort" at time 1 and "keep" at time 2 leaves
  // "keep" with created_at 1.
  auto stored = db.execute("INSERT INTO folder_choices (path, choice, created_at) VALUES (?1, ?2, ?3)\n"
                           "             ON CONFLICT(path) DO UPDATE SET choice = excluded.choice",
                           path, choice, now);
  if (!stored) return stored.error();
  return {};
}

Status remove_folder_choices(const Database& db, const std::vector<std::filesystem::path>& folders,
                             const std::filesystem::path& home) {
  // The paths are gathered first, so no row is deleted while the query is still reading the table.
  std::vector<std::string> stored;
  auto read =
      db.for_each_row("SELECT path FROM folder_choices", [&](const Statement& s) { stored.push_back(s.text(0)); });
  if (!read) return read;
  for (const std::string& text : stored) {
    // Both sides must be in normal form to match, so the caller passes folders already normalised.
    // The delete below uses the stored text instead, because that is what the row holds.
    if (std::find(folders.begin(), folders.end(), normal_folder_path(text, home)) == folders.end()) continue;
    if (auto removed = db.execute("DELETE FROM folder_choices WHERE path = ?1", text); !removed) return removed.error();
  }
  return {};
}

// The stack makes this depth-first, with the last entry taken first. Starting from A and B, where
// B is opened and lists x then y, the items come out as y, x, A.
WalkResult walk_items(const std::vector<std::filesystem::path>& start, const std::map<std::string, std::string>& choices,
                      const Settings& settings, const std::filesystem::path& home, const ProtectionMatcher& matcher) {
  WalkResult result;
  std::vector<std::pair<std::filesystem::path, int>> stack;
  for (const auto& path : start) stack.emplace_back(path, 0);
  while (!stack.empty()) {
    // The pair is moved out into its own variables before the pop; the pushes below may reallocate
    // the stack, which would leave a reference into it dangling.
    auto [path, depth] = std::move(stack.back());
    stack.pop_back();
    if (!should_open(path, depth, choices, settings, home, matcher)) {
      result.items.push_back(path);
      continue;
    }
    const std::string folder_name = file_name_text(path);
    for (const auto& entry : list_folder_entries(path)) {
      stack.emplace_back(entry, depth + 1);
      // Records the nearest opened folder's name only, and does so for subfolders that are
      // themselves opened later as well as for items.
      result.opened_from[entry] = folder_name;
    }
    result.expanded_folders.push_back(path);
  }
  return result;
}

}  // namespace quorvel
