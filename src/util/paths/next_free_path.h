// Finds a name beside an existing entry that is still free, so that a move or a new file never
// replaces anything. Reads the file system (no lock); safe from any thread.
#pragma once

#include <filesystem>

namespace quorvel {

// The path itself when nothing is there; otherwise the first free sibling "stem (n).ext" for
// n = 2, 3, ... Any directory entry counts as taken, a dangling symbolic link included; only a
// failed lookup counts as free.
std::filesystem::path next_free_path(const std::filesystem::path& path);

}  // namespace quorvel
