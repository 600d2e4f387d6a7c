// The demo's zip archive: entries stored uncompressed, dated 1980-01-01 00:00:00, Unix mode
// 0644, written to memory. Pure; no lock.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace quorvel {

using ZipContents = std::vector<std::pair<std::string, std::string>>;  // (entry name, bytes)

// A zip archive with one stored entry per pair, in order, and no directory entries.
std::string make_sample_zip(const ZipContents& entries);

}  // namespace quorvel
