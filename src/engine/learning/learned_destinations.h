// What the engine has learned per preference key, for the interface's learning views: the
// destinations with their example file names and the approval counts. Read-only; the caller
// holds the database lock; database errors come back unchanged.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

struct LearnedDestination {
  std::string dest;
  int64_t count = 0;                  // learning examples for the key and this destination
  std::vector<std::string> examples;  // up to three file names, in name order

  bool operator==(const LearnedDestination&) const = default;
};

// The number of approvals per key.
Result<std::map<std::string, int64_t>> count_approvals_by_key(const Database& db);

// Up to four destinations of the key, the most examples first (ties by destination).
Result<std::vector<LearnedDestination>> list_learned_destinations(const Database& db, std::string_view key);

}  // namespace quorvel
