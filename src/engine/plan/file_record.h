// FileRecord: everything the organise run knows about one inspected item: names, times, size,
// classification, text, stored hash and plan. Built by inspection, extended by the run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "engine/plan/file_plan.h"
#include "understand/classify/classification.h"

namespace quorvel {

struct FileRecord {
  std::filesystem::path path;
  std::string name;
  std::string stem;
  std::string ext;  // lower-case, without the dot; empty when there is none
  std::optional<int64_t> modified;  // Unix seconds
  int64_t arrived = 0;  // latest of modification, birth and first-seen times
  uint64_t size = 0;
  Classification classification;
  std::optional<std::string> text;  // absent: not read; empty: read, nothing found
  std::optional<std::string> hash;  // taken over from the index row of an unchanged file
  FilePlan plan;
  std::optional<std::string> held_duplicate_of;
  bool is_folder = false;
};

}  // namespace quorvel
