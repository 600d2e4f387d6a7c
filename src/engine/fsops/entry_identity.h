// Finding a directory entry again by device and inode, which a rename keeps: how the journals of
// file operations tell where an item went when a kill came between its move and its record.
// Pure file-system reads; no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvel {

// True when the entry at `path` (a link as itself) has this device and inode.
bool is_entry(const std::filesystem::path& path, int64_t device, int64_t inode);

// The entry of `folder` (not below it) with this device and inode; a move never leaves the folder
// it aims at.
std::optional<std::filesystem::path> find_entry_in(const std::filesystem::path& folder, int64_t device, int64_t inode);

}  // namespace quorvel
