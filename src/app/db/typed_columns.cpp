/*
 * Checks a column's stored type before reading it, because SQLite's own column functions convert:
 * the text 'abc' read as an integer would give 0. The optional readers settle NULL first and hand
 * anything else to the strict ones, so a mismatch gets the same error text either way.
 */
#include "app/db/typed_columns.h"

#include <fmt/format.h>

namespace quorvel {
namespace {

const char* type_word(int type) {
  switch (type) {
    case SQLITE_INTEGER: return "Integer";
    case SQLITE_FLOAT: return "Real";
    case SQLITE_TEXT: return "Text";
    case SQLITE_BLOB: return "Blob";
    default: return "Null";
  }
}

// A NULL in column 2, named label, gives "Invalid column type Null at index: 2, name: label".
Error wrong_type(const Statement& row, int column) {
  return fail(fmt::format("Invalid column type {} at index: {}, name: {}", type_word(row.column_type(column)),
                          column, row.column_name(column)));
}

}  // namespace

Result<std::string> column_text(const Statement& row, int column) {
  if (row.column_type(column) != SQLITE_TEXT) return wrong_type(row, column);
  return row.text(column);
}

Result<std::optional<std::string>> column_optional_text(const Statement& row, int column) {
  if (row.is_null(column)) return std::optional<std::string>();
  auto value = column_text(row, column);
  if (!value) return value.error();
  return std::optional<std::string>(std::move(*value));
}

Result<int64_t> column_integer(const Statement& row, int column) {
  if (row.column_type(column) != SQLITE_INTEGER) return wrong_type(row, column);
  return row.integer(column);
}

Result<std::optional<int64_t>> column_optional_integer(const Statement& row, int column) {
  if (row.is_null(column)) return std::optional<int64_t>();
  auto value = column_integer(row, column);
  if (!value) return value.error();
  return std::optional<int64_t>(*value);
}

}  // namespace quorvel
