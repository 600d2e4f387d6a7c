// The copy step of a move between file systems: the bytes go to a temporary name beside the
// target and are checked before anything else happens. Called by move_file_to on the caller's
// thread; takes no lock.
#pragma once

#include <filesystem>

#include "platform/result.h"

namespace quorvel {

// ".quorvel-{uuid}.partial" in folder ("." when folder is empty), with a fresh UUID version 4.
std::filesystem::path temporary_copy_path(const std::filesystem::path& folder);

// Copies the regular file src to a fresh temporary name in folder: a clone where the file system
// shares blocks, else an in-kernel copy, else reads and writes. Permissions, extended attributes
// (as far as the target allows) and times travel with the data, and the copy is flushed to disk.
// Answers the temporary path; on failure the partial copy is removed and the system's error given.
Result<std::filesystem::path> copy_to_temporary(const std::filesystem::path& src, const std::filesystem::path& folder);

// Whether copy holds the bytes of src: both BLAKE3 digests could be read and are equal.
bool copy_matches_source(const std::filesystem::path& src, const std::filesystem::path& copy);

}  // namespace quorvel
