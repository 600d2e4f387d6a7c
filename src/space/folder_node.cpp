/*
 * Finds nodes in the scan's tree by path and tells whether one path lies inside another. Both work
 * on path components, not on text, and skip empty ones, so a trailing slash changes nothing.
 */
#include "space/folder_node.h"

#include "util/utf8.h"

namespace quorvel {

std::string_view folder_note_word(FolderNote note) {
  switch (note) {
    case FolderNote::Private: return "private";
    case FolderNote::Unreadable: return "unreadable";
    case FolderNote::Whole: return "whole";
    case FolderNote::OtherDisk: return "otherDisk";
    case FolderNote::Trash: return "trash";
  }
  return "private";
}

FolderNode* find_folder_node(FolderNode& root, const std::filesystem::path& relative) {
  FolderNode* node = &root;
  for (const auto& component : relative) {
    if (component.empty()) continue;  // the empty last piece of a trailing separator
    // Node names are stored as lossy UTF-8, so the component is converted the same way before
    // comparing.
    const std::string name = utf8::lossy(component.native());
    FolderNode* next = nullptr;
    for (auto& child : node->children) {
      if (child.name == name) {
        next = &child;
        break;
      }
    }
    if (!next) return nullptr;
    node = next;
  }
  return node;
}

const FolderNode* find_folder_node(const FolderNode& root, const std::filesystem::path& relative) {
  // The shared search writes nothing, and its result goes back as const.
  return find_folder_node(const_cast<FolderNode&>(root), relative);
}

// Whole components must match: /home/u2 is not inside /home/u. Equal paths give an empty path, not
// none.
std::optional<std::filesystem::path> relative_inside(const std::filesystem::path& path,
                                                     const std::filesystem::path& folder) {
  auto p = path.begin();
  for (const auto& part : folder) {
    if (part.empty()) continue;
    while (p != path.end() && p->empty()) ++p;
    if (p == path.end() || *p != part) return std::nullopt;
    ++p;
  }
  std::filesystem::path rest;
  for (; p != path.end(); ++p) {
    if (!p->empty()) rest /= *p;
  }
  return rest;
}

}  // namespace quorvel
