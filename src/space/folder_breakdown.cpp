/*
 * Builds the rows of one folder from two sources: sub-folders with the sizes the kept scan
 * recorded, and regular files measured on disk during the call. The path is first made relative to
 * the scanned home and looked up in the tree; a failure there ends the call before the disk is
 * read. The rows are then sorted together and cut to a limit, and what was cut goes into the other
 * totals. A separate step turns the result into JSON.
 */
#include "space/folder_breakdown.h"

#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntries = 60;

std::vector<PathCrumb> crumbs_to(const fs::path& home, const fs::path& relative) {
  std::vector<PathCrumb> crumbs{{"Home", path_text(home)}};
  fs::path running = home;
  for (const auto& component : relative) {
    running /= component;
    crumbs.push_back({path_text(component), path_text(running)});
  }
  return crumbs;
}

void add_folder_entries(const FolderNode& node, const fs::path& folder, std::vector<StorageFolderEntry>& entries) {
  for (const auto& child : node.children) {
    // Any note, Whole included, makes the row one that can't be opened. The path uses the node's
    // name, which is what find_folder_node compares when that path is asked for.
    entries.push_back({child.name, path_text(folder / child.name), child.bytes, child.items, true, !child.note,
                       child.note, FileKind::Folder});
  }
}

void add_file_entries(const fs::path& folder, std::vector<StorageFolderEntry>& entries) {
  for (const fs::path& entry : list_folder_entries(folder)) {
    struct stat info {};
    // lstat doesn't follow links, so a symlink is skipped here, as are sub-folders, which the tree
    // supplies, and files gone since the listing.
    if (::lstat(entry.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) continue;
    // The check is needed because substr(1) throws on an empty string.
    const std::string extension = entry.has_extension() ? entry.extension().string().substr(1) : std::string();
    entries.push_back({path_text(entry.filename()), path_text(folder / entry.filename()),
                       static_cast<uint64_t>(info.st_blocks) * 512, 1, false, false, std::nullopt,
                       file_kind_from_extension(lower_case(extension))});
  }
}

bool always_shown(const StorageFolderEntry& entry) {
  return entry.note && entry.note != FolderNote::Whole;
}

}  // namespace

Result<FolderBreakdown> folder_breakdown(KeptScan& kept, const std::optional<std::string>& path) {
  // `scan` and `node` point into the kept scan, so the guard has to live until the function
  // returns.
  auto guard = kept.lock();
  if (!guard.scan) return fail(std::string(kScanFirst));
  const StoredScan& scan = *guard.scan;
  const fs::path folder = path ? fs::path(*path) : scan.home;
  const auto relative = relative_inside(folder, scan.home);
  if (!relative || !folder.is_absolute()) return refusal("That folder isn't part of the scan.");
  const FolderNode* node = find_folder_node(scan.tree, *relative);
  if (!node) return refusal("That folder isn't in the last scan. Scan again to look inside it.");

  FolderBreakdown breakdown;
  breakdown.path = path ? *path : path_text(scan.home);
  breakdown.bytes = node->bytes;
  breakdown.items = node->items;
  breakdown.crumbs = crumbs_to(scan.home, *relative);
  std::vector<StorageFolderEntry> entries;
  add_folder_entries(*node, folder, entries);
  add_file_entries(folder, entries);
  std::stable_sort(entries.begin(), entries.end(), [](const StorageFolderEntry& a, const StorageFolderEntry& b) {
    if (a.bytes != b.bytes) return a.bytes > b.bytes;
    return lower_case(a.name) < lower_case(b.name);
  });
  uint64_t dropped = 0;
  uint64_t kept_bytes = 0;
  for (auto& entry : entries) {
    // Noted rows pass the limit. With 60 rows taken, a Private folder of 0 bytes still becomes row
    // 61, while a file or a Whole folder is only counted.
    if (breakdown.entries.size() < kMaxEntries || always_shown(entry)) {
      kept_bytes += entry.bytes;
      breakdown.entries.push_back(std::move(entry));
    } else {
      ++dropped;
    }
  }
  // Files may have grown since the scan, so the rows can add up to more than the recorded total;
  // the unsigned subtraction would then wrap round to a huge number.
  breakdown.other_bytes = kept_bytes > node->bytes ? 0 : node->bytes - kept_bytes;
  breakdown.other_count = dropped + node->other_count;
  return breakdown;
}

nlohmann::ordered_json folder_breakdown_json(const FolderBreakdown& breakdown) {
  auto crumbs = nlohmann::ordered_json::array();
  for (const auto& crumb : breakdown.crumbs) crumbs.push_back({{"name", crumb.name}, {"path", crumb.path}});
  auto entries = nlohmann::ordered_json::array();
  for (const auto& entry : breakdown.entries) {
    nlohmann::ordered_json json{{"name", entry.name},     {"path", entry.path},     {"bytes", entry.bytes},
                                {"items", entry.items},   {"folder", entry.folder}, {"open", entry.open},
                                {"note", entry.note ? nlohmann::ordered_json(folder_note_word(*entry.note))
                                                    : nlohmann::ordered_json()}};
    write_file_kind_field(json, "kind", entry.kind);
    entries.push_back(std::move(json));
  }
  return {{"path", breakdown.path},           {"bytes", breakdown.bytes},
          {"items", breakdown.items},         {"crumbs", std::move(crumbs)},
          {"entries", std::move(entries)},    {"otherBytes", breakdown.other_bytes},
          {"otherCount", breakdown.other_count}};
}

}  // namespace quorvel
