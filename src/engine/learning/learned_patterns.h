// Destinations chosen often enough for one preference key that they could be made automatic: the
// patterns the home view offers to confirm. Read-only; the caller holds the database lock for the
// whole call (the folder checks included); database errors come back unchanged.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

struct LearnedPattern {
  std::string key;
  std::string dest;
  int64_t approvals = 0;              // different files learnt for the key and destination
  std::vector<std::string> examples;  // up to three of their names, in byte order

  bool operator==(const LearnedPattern&) const = default;
};

// {key, dest, approvals, examples}.
nlohmann::ordered_json learned_pattern_to_json(const LearnedPattern& pattern);

// At most three, most approvals first, then by key and destination in byte order. Candidates are
// the keys with a preference or an approval that are neither habits nor never keys and have no
// confirmed destination; of a key's top four learned destinations those with at least three files,
// not dismissed, whose folder exists.
Result<std::vector<LearnedPattern>> learned_patterns(const Database& db);

}  // namespace quorvel
