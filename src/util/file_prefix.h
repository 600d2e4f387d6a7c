// Bounded reads of a file's first bytes for the sniffers and readers of inspection, detection
// and extraction. Only regular files are read, opened without blocking (a FIFO or device is never
// waited on). Never throws; safe from any thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace quorvel {

// At most `limit` bytes from the start of the regular file at `path` (all of a shorter file);
// none when it cannot be opened or read, or is not a regular file.
std::optional<std::string> read_file_prefix(const std::filesystem::path& path, uint64_t limit);

}  // namespace quorvel
