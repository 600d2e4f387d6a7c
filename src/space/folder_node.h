// FolderNode: one measured folder of the disk-space scan's tree, with what the scan could not look
// into (FolderNote). Built by the scan, read by the folder breakdown, trimmed by the move to the
// Trash; guarded by the kept scan's lock once kept. Plain data.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

// Why a folder was not looked into; the words are how the interface names them.
enum class FolderNote : uint8_t { Private = 0, Unreadable = 1, Whole = 2, OtherDisk = 3, Trash = 4 };

// "private", "unreadable", "whole", "otherDisk", "trash".
std::string_view folder_note_word(FolderNote note);

struct FolderNode {
  std::string name;                  // lossy UTF-8; the root is "Home"
  std::vector<FolderNode> children;  // kept child folders, largest first
  uint64_t bytes = 0;                // allocated bytes of every regular file below
  uint64_t items = 0;                // regular files below
  uint64_t other_bytes = 0;          // bytes of child folders not kept as nodes
  uint64_t other_count = 0;          // child folders not kept as nodes
  std::optional<FolderNote> note;
};

// The node at `relative` below root (each component matched byte for byte against a child's
// name); the root for an empty path; null when a component matches no child.
const FolderNode* find_folder_node(const FolderNode& root, const std::filesystem::path& relative);
FolderNode* find_folder_node(FolderNode& root, const std::filesystem::path& relative);

// The path's components below `folder` when it equals or lies inside it (whole components);
// none otherwise. Used for every "is it inside" test of the disk-space code.
std::optional<std::filesystem::path> relative_inside(const std::filesystem::path& path,
                                                     const std::filesystem::path& folder);

}  // namespace quorvel
