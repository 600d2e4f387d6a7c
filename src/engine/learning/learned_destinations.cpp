/*
 * Sums up stored feedback and learning examples with grouped SQL, so counting and ranking happen
 * in the database. The destination list takes one query for the ranking and then one more per
 * destination for its example names.
 */
#include "engine/learning/learned_destinations.h"

#include "app/db/query.h"

namespace quorvel {

Result<std::map<std::string, int64_t>> count_approvals_by_key(const Database& db) {
  using KeyCount = std::pair<std::string, int64_t>;
  auto rows = query_rows<KeyCount>(
      db, "SELECT key, COUNT(*) FROM feedback WHERE kind = 'approve' GROUP BY key",
      [](const Statement& row) -> Result<KeyCount> { return KeyCount{row.text(0), row.integer(1)}; });
  if (!rows) return rows.error();
  // GROUP BY gives each key one row, so building the map drops nothing.
  return std::map<std::string, int64_t>(rows->begin(), rows->end());
}

Result<std::vector<LearnedDestination>> list_learned_destinations(const Database& db, std::string_view key) {
  auto destinations = query_rows<LearnedDestination>(
      db, "SELECT dest, COUNT(*) FROM learning_examples WHERE key=?1 GROUP BY dest ORDER BY COUNT(*) DESC, dest LIMIT 4",
      [](const Statement& row) -> Result<LearnedDestination> { return LearnedDestination{row.text(0), row.integer(1), {}}; },
      key);
  if (!destinations) return destinations;
  for (auto& destination : *destinations) {
    // At most four of these run, as the ranking is cut at four; a failure here discards the
    // destinations already filled.
    auto names = query_rows<std::string>(
        db, "SELECT name FROM learning_examples WHERE key=?1 AND dest=?2 ORDER BY name LIMIT 3",
        [](const Statement& row) -> Result<std::string> { return row.text(0); }, key, destination.dest);
    if (!names) return names.error();
    destination.examples = std::move(*names);
  }
  return destinations;
}

}  // namespace quorvel
