// Writes small zip archives for tests and benchmarks: entries in the order given, deflated.
// Throws std::runtime_error when the archive cannot be written (a test fault, not a case).
#pragma once

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace quorvel::testing {

using ZipEntries = std::vector<std::pair<std::string, std::string>>;

// Writes `entries` (name, bytes) as a zip archive at `path`, replacing any file there.
void write_zip(const std::filesystem::path& path, const ZipEntries& entries);

}  // namespace quorvel::testing
