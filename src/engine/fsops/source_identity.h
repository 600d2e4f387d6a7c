// What an item about to be moved is: its real parent folder (links resolved), device, inode, size
// and modification time, taken when a move is planned and compared again just before it happens,
// so that a folder swapped for a link or a file replaced in between is never moved. Pure
// file-system reads; no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

struct SourceIdentity {
  std::string real_parent;
  int64_t device = 0;
  int64_t inode = 0;
  int64_t size = 0;
  int64_t modified_ns = 0;
  bool folder = false;
};

// The real path of the folder that holds `item` (every link on the way resolved); none when it
// cannot be resolved.
std::optional<std::filesystem::path> real_parent_folder(const std::filesystem::path& item);

// The item's identity now (the item itself not followed when it is a link); none when it is gone.
std::optional<SourceIdentity> source_identity(const std::filesystem::path& item);

}  // namespace quorvel
