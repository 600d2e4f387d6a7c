// RunSummary: what one organise run looked at, proposed, moved by itself and left alone; the
// result of the organising commands and the payload of the events that follow a run.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/name_reason.h"

namespace quorvel {

struct CategoryCount {
  std::string category;
  uint64_t count = 0;
  bool operator==(const CategoryCount&) const = default;
};

struct AlreadyHaveEntry {
  std::string name;      // the new copy's file name
  std::string path;      // the new copy
  std::string original;  // the copy that was already there
  bool operator==(const AlreadyHaveEntry&) const = default;
};

struct RunSummary {
  uint64_t scanned = 0;
  uint64_t proposals = 0;
  uint64_t autoApplied = 0;
  uint64_t review = 0;
  uint64_t untouched = 0;
  uint64_t duplicates = 0;
  uint64_t cleanup = 0;
  uint64_t reclaimableBytes = 0;
  std::optional<std::string> sessionId;
  std::vector<CategoryCount> byCategory;
  std::vector<NameReason> skipped;
  std::vector<AlreadyHaveEntry> alreadyHave;
  std::vector<NameReason> moveFailures;
};

nlohmann::ordered_json run_summary_to_json(const RunSummary& summary);
// The summary as one compact JSON object, fields in their order.
std::string write_run_summary_json(const RunSummary& summary);

// Proposals per category word: byte order of the word, then most first (a stable sort).
std::vector<CategoryCount> order_by_category(const std::vector<std::string>& categories);

// The folder holding `path`, without the home part, its last `parts` parts joined with " › ".
std::string folder_display(const std::filesystem::path& path, size_t parts, const std::filesystem::path& home);

}  // namespace quorvel
