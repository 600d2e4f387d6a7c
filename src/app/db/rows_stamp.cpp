/*
 * Joins two counts because neither is enough alone: data_version does not move for this
 * connection's own commits, and total_changes misses those of others.
 */
#include "app/db/rows_stamp.h"

#include "app/db/query.h"

namespace quorvel {

std::optional<RowsStamp> rows_stamp(const Database& db) {
  if (!sqlite3_get_autocommit(db.handle())) return std::nullopt;
  auto version = query_optional_integer(db, "PRAGMA data_version");
  if (!version || !*version) return std::nullopt;
  return RowsStamp{sqlite3_total_changes64(db.handle()), **version};
}

}  // namespace quorvel
