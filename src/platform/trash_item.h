// What every trash shares about the items in it: the free name an item gets there and how an
// item is known again after a move cut short (FreedesktopTrash, and the one-folder trash of the
// tests). Safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace quorvel {

// The n-th name tried for an item called `name`: "name", then "stem (2).ext", "stem (3).ext", ...
std::string candidate_name(const std::filesystem::path& name, int n);
// True when `path` itself (not what a link points to) is the file of that device and inode.
bool is_item(const std::filesystem::path& path, int64_t device, int64_t inode);

}  // namespace quorvel
