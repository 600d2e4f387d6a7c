// Bounded reads of a file's first bytes for the sniffers of inspection and detection. Only
// regular files are read, opened without blocking (a FIFO or device is never waited on). Never
// throws; safe from any thread.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// At most `max_bytes` bytes from the start of the regular file at `path`; none when it cannot be
// opened or read, or is not a regular file.
std::optional<std::string> read_file_prefix(const std::filesystem::path& path, size_t max_bytes);

}  // namespace quorvel
