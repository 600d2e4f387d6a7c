/*
 * Keeps one answer per path in ai_hints and tells whether the current version of a file has one.
 */
#include "engine/store/ai_hint_store.h"

#include "app/db/query.h"

namespace quorvel {

// Both values must match: an answer stored for time 100 does not count once the file's time is
// 200. A row with empty texts still counts as an answer.
Result<bool> ai_hint_recorded(const Database& db, const std::string& path, int64_t modified) {
  auto seen = query_optional_integer(db, "SELECT 1 FROM ai_hints WHERE path = ?1 AND modified = ?2", path, modified);
  if (!seen) return seen.error();
  return seen->has_value();
}

Status store_ai_hint(const Database& db, const AiHintRecord& hint, int64_t at) {
  return run_statement(
      db,
      "INSERT INTO ai_hints (path, modified, folder, what, high, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)\n"
      "ON CONFLICT(path) DO UPDATE SET modified = excluded.modified, folder = excluded.folder, what = excluded.what, "
      "high = excluded.high, at = excluded.at",
      hint.path, hint.modified, hint.folder, hint.what, int64_t{hint.high ? 1 : 0}, at);
}

}  // namespace quorvel
