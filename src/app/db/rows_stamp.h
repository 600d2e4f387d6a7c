// The stamp of the rows: how many rows were written through this connection since it opened, and
// SQLite's count of commits by any other connection (PRAGMA data_version). An equal stamp means
// equal rows, so an answer worked out from the rows may be given again while the stamp is the one
// it was worked out at. The caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>

#include "app/db/sqlite.h"

namespace quorvel {

struct RowsStamp {
  int64_t own_changes = 0;
  int64_t others_version = 0;
  bool operator==(const RowsStamp&) const = default;
};

// None inside an open transaction (what it wrote may yet be rolled back, and the count would not
// go back with it) and when the version cannot be read.
std::optional<RowsStamp> rows_stamp(const Database& db);

}  // namespace quorvel
