// Strict readers of one column of the current row, for records whose rows must map exactly:
// a stored value of another type is an error naming the column, never a silent conversion.
// Called by the record stores with the database lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "app/result.h"

namespace quorvel {

// A TEXT value.
Result<std::string> column_text(const Statement& row, int column);
// A TEXT value or NULL.
Result<std::optional<std::string>> column_optional_text(const Statement& row, int column);
// An INTEGER value.
Result<int64_t> column_integer(const Statement& row, int column);
// An INTEGER value or NULL.
Result<std::optional<int64_t>> column_optional_integer(const Statement& row, int column);

}  // namespace quorvel
