// BLAKE3 content hashes: duplicate detection, fingerprints, verification of copied files and
// the text-recognition tool's install name. Thread-safe (no shared state).
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace quorvel {

// Lower-case hex BLAKE3 digest (64 characters) of a byte string.
std::string blake3_hex(std::string_view bytes);

// The refusal of anything but a regular file (a FIFO or device would never end).
inline constexpr std::string_view kNotARegularFile = "Not a regular file";

// Streams a file through BLAKE3 with a bounded buffer; the error says why it could not be read.
Result<std::string> blake3_file_hex(const std::filesystem::path& path);

// The same over the file's first `max_bytes` bytes only (all of it when shorter).
Result<std::string> blake3_file_prefix_hex(const std::filesystem::path& path, uint64_t max_bytes);

}  // namespace quorvel
