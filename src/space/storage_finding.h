// StorageFinding: one thing the disk-space scan offers to clear (a cache, a developer folder, an
// idle project's packages, a large file), with what it must still look like when it is cleared
// (FindingCheck). Made by the finding rules, read by the commands and the move to the Trash. Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "understand/kinds/file_kind.h"

namespace quorvel {

enum class FindingGroup : uint8_t { Caches = 0, Developer = 1, Projects = 2, Files = 3 };
enum class FindingSafety : uint8_t { Safe = 0, Reinstall = 1, Yours = 2 };

// What clearing re-checks: still a folder; still a folder the developer-folder recognition knows;
// still a regular file of this size and modification time.
struct FindingCheck {
  enum class Kind : uint8_t { Folder, DevFolder, File };
  Kind kind = Kind::Folder;
  std::optional<int64_t> modified;  // File only
  uint64_t size = 0;                // File only: st_size
};

struct StorageFinding {
  std::string path;
  std::string title;
  std::string detail;
  FindingGroup group = FindingGroup::Caches;
  FindingSafety safety = FindingSafety::Safe;
  FileKind kind = FileKind::Folder;
  uint64_t bytes = 0;
  uint64_t items = 0;
  std::optional<int64_t> modified;
  FindingCheck check;
};

std::string_view finding_group_word(FindingGroup group);
std::string_view finding_safety_word(FindingSafety safety);

// {path, title, detail, group, safety, kind, bytes, items, modified}; the check is not written.
nlohmann::ordered_json finding_json(const StorageFinding& finding);

}  // namespace quorvel
