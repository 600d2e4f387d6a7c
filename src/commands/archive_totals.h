// How much the archive folder holds: every entry that is not a folder, anywhere below it, and
// the sum of their sizes. Used by archive_info on the main thread; takes no lock and is not
// bounded (a large archive keeps its caller busy for the length of the walk).
#pragma once

#include <cstdint>
#include <filesystem>

namespace quorvel {

struct ArchiveTotals {
  uint64_t files = 0;
  uint64_t bytes = 0;
};

// Walks `folder` without following links below it: a link, file or device counts as one entry
// with its own size; hidden entries count. An entry whose metadata cannot be read is skipped and
// a folder that cannot be opened counts as empty, so a missing folder gives 0 and 0.
ArchiveTotals archive_totals(const std::filesystem::path& folder);

}  // namespace quorvel
