#include "app/db/rows_stamp.h"

namespace quorvel {

std::optional<int64_t> rows_stamp(const Database& db) {
  if (!sqlite3_get_autocommit(db.handle())) return std::nullopt;
  return sqlite3_total_changes64(db.handle());
}

}  // namespace quorvel
