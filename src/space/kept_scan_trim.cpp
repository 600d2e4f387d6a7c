/*
 * Takes an item that has left the disk out of both forms a kept scan has: the flat lists of
 * findings, filtered by exact path, and the folder tree, walked down from the root one path
 * component at a time. The walk lowers the totals of each folder it passes and ends at the item's
 * own node, or at the deepest folder the tree still knows.
 */
#include "space/kept_scan_trim.h"

#include <algorithm>

#include "util/utf8.h"

namespace quorvel {
namespace {

// Unsigned subtraction would wrap, so this stops at 0: 400 minus 9000 gives 0.
uint64_t minus(uint64_t value, uint64_t amount) { return value > amount ? value - amount : 0; }

}  // namespace

void drop_findings_for_path(std::vector<StorageFinding>& findings, const std::string& path) {
  std::erase_if(findings, [&](const StorageFinding& finding) { return finding.path == path; });
}

void subtract_from_folder_tree(FolderNode& root, const std::filesystem::path& relative, bool is_folder,
                               uint64_t bytes, uint64_t items) {
  std::vector<std::string> components;
  for (const auto& component : relative) {
    if (!component.empty()) components.push_back(utf8::lossy(component.native()));
  }
  FolderNode* node = &root;
  for (size_t i = 0; i < components.size(); ++i) {
    node->bytes = minus(node->bytes, bytes);
    node->items = minus(node->items, items);
    const bool last = i + 1 == components.size();
    auto child = std::find_if(node->children.begin(), node->children.end(),
                              [&](const FolderNode& c) { return c.name == components[i]; });
    // The tree has no node for this component. If this folder's other_bytes is 150 and other_count
    // 2, a missing folder of 100 bytes leaves 50 and 1, a 100-byte file deeper inside a missing
    // folder leaves 50 and 2, and a file directly here changes neither.
    if (child == node->children.end()) {
      if (!last || is_folder) node->other_bytes = minus(node->other_bytes, bytes);
      if (last && is_folder) node->other_count = minus(node->other_count, 1);
      return;
    }
    if (last) {
      node->children.erase(child);
      return;
    }
    node = &*child;
  }
}

}  // namespace quorvel
