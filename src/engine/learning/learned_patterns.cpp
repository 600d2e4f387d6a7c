/*
 * Picks the key and destination pairs that have been learned often enough to be offered for
 * confirmation. Keys come from preferences and approvals and lose those that are habits, nevers or
 * already confirmed; the top destinations of the rest are filtered by count, dismissal and a check
 * of the disk. What is left is sorted and cut to a few.
 */
#include "engine/learning/learned_patterns.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include <nlohmann/json.hpp>

#include "app/db/query.h"
#include "engine/learning/learned_destinations.h"
#include "engine/learning/learning_queries.h"

namespace quorvel {
namespace {

constexpr int64_t kFewestApprovals = 3;
constexpr size_t kMostPatterns = 3;

Result<std::set<std::string>> candidate_keys(const Database& db) {
  auto preferences = list_preferences(db);
  if (!preferences) return preferences.error();
  auto approvals = count_approvals_by_destination(db);
  if (!approvals) return approvals.error();
  // A set, because both queries can return a key once per destination; its order also decides how
  // ties come out later.
  std::set<std::string> keys;
  for (const auto& preference : *preferences) keys.insert(preference.key);
  for (const auto& [key_dest, count] : *approvals) keys.insert(key_dest.first);
  return keys;
}

// Asks about the key alone, so one confirmed destination takes the key's other destinations out as
// well.
Result<bool> has_confirmed_destination(const Database& db, const std::string& key) {
  auto exists = query_rows<bool>(
      db, "SELECT EXISTS(SELECT 1 FROM confirmed_destinations WHERE key=?1)",
      [](const Statement& row) -> Result<bool> { return row.integer(0) != 0; }, key);
  if (!exists) return exists.error();
  return !exists->empty() && exists->front();
}

bool is_folder(const std::string& path) {
  std::error_code error;
  // With the error_code overload a path that can't be examined gives false rather than an
  // exception.
  return std::filesystem::is_directory(path, error);
}

}  // namespace

nlohmann::ordered_json learned_pattern_to_json(const LearnedPattern& p) {
  return {{"key", p.key}, {"dest", p.dest}, {"approvals", p.approvals}, {"examples", p.examples}};
}

Result<std::vector<LearnedPattern>> learned_patterns(const Database& db) {
  auto habits = list_habit_keys(db);
  if (!habits) return habits.error();
  auto nevers = list_never_keys(db);
  if (!nevers) return nevers.error();
  const std::set<std::string> left_out_keys = [&] {
    std::set<std::string> keys(habits->begin(), habits->end());
    keys.insert(nevers->begin(), nevers->end());
    return keys;
  }();
  auto dismissed = query_rows<KeyDest>(db, "SELECT key, dest FROM pattern_dismissed", [](const Statement& row) -> Result<KeyDest> {
    return KeyDest{row.text(0), row.text(1)};
  });
  if (!dismissed) return dismissed.error();
  const std::set<KeyDest> dismissed_pairs(dismissed->begin(), dismissed->end());
  auto keys = candidate_keys(db);
  if (!keys) return keys.error();

  std::vector<LearnedPattern> patterns;
  for (const auto& key : *keys) {
    if (left_out_keys.contains(key)) continue;
    auto confirmed = has_confirmed_destination(db, key);
    if (!confirmed) return confirmed.error();
    if (*confirmed) continue;
    auto destinations = list_learned_destinations(db, key);
    if (!destinations) return destinations.error();
    for (auto& d : *destinations) {
      // The count is of learning examples, not feedback rows: 3 passes, 2 doesn't. The disk check
      // stands last so that it runs just for pairs the cheaper tests let through.
      if (d.count < kFewestApprovals || dismissed_pairs.contains({key, d.dest}) || !is_folder(d.dest)) continue;
      patterns.push_back({key, d.dest, d.count, std::move(d.examples)});
    }
  }
  // Keys are visited in byte order and each key's destinations in path order, so a stable sort by
  // approvals alone gives approvals, then key, then destination.
  std::stable_sort(patterns.begin(), patterns.end(),
                   [](const LearnedPattern& a, const LearnedPattern& b) { return a.approvals > b.approvals; });
  // Cutting has to follow the sort, or a key late in byte order would lose its place however many
  // files it has.
  if (patterns.size() > kMostPatterns) patterns.resize(kMostPatterns);
  return patterns;
}

}  // namespace quorvel
