// Strict reading of one result row, column after column, for records whose rows must map exactly:
// a stored value of another type is an error naming the column, never a silent conversion. The
// first error is kept and later reads give empty values. Used with the database lock held.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

class RowReader {
 public:
  explicit RowReader(const Statement& row) : row_(row) {}

  // A TEXT value.
  std::string text();
  // A TEXT value or NULL.
  std::optional<std::string> optional_text();
  // An INTEGER value.
  int64_t integer();
  // An INTEGER value or NULL.
  std::optional<int64_t> optional_integer();
  // An INTEGER value within [low, high].
  int64_t integer_in(int64_t low, int64_t high);

  // The first error met, if any.
  const std::optional<Error>& error() const { return error_; }

 private:
  bool has_type(int column, int type);

  const Statement& row_;
  int next_ = 0;
  std::optional<Error> error_;
};

}  // namespace quorvel
