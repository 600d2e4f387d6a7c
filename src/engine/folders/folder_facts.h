// FolderFacts: what one walk of a folder handled as a single item found inside it. Gathered by
// inspection, read by folder analysis and the folder-role recognisers.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "understand/kinds/file_kind.h"

namespace quorvel {

struct FolderFacts {
  std::optional<std::string> marker;  // the first project marker directly inside
  std::optional<int64_t> newest_modified;
  uint64_t file_count = 0;
  uint64_t total_bytes = 0;
  std::map<std::string, uint64_t> per_extension;  // lower-case extension -> files
  std::map<FileKind, uint64_t> per_kind;
  bool downloading = false;  // a partial download inside
};

}  // namespace quorvel
