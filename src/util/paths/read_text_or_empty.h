// A small configuration or marker file read whole as text, for recognisers that treat an
// unreadable file as an empty one. Invalid UTF-8 is replaced.
#pragma once

#include <filesystem>
#include <string>

namespace quorvel {

// The file's text; empty when it cannot be opened or read. Reads at most `limit` bytes.
std::string read_text_or_empty(const std::filesystem::path& path, size_t limit = 4 * 1024 * 1024);

}  // namespace quorvel
