// The stamp of the rows: how many rows were written through the one connection since it opened.
// Only that connection writes the database, so an equal stamp means equal rows, and an answer
// worked out from the rows may be given again while the stamp is the one it was worked out at.
// The caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>

#include "app/db/sqlite.h"

namespace quorvel {

// None inside an open transaction: what it wrote may yet be rolled back, and the count would not
// go back with it.
std::optional<int64_t> rows_stamp(const Database& db);

}  // namespace quorvel
