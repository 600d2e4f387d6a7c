/*
 * Hands out one row's columns in order, checking each stored type first. The position moves on
 * with each read, so calls must follow the statement's column order. Since a failed read returns
 * an ordinary empty value, a caller has to look at error() before using what it read.
 */
#include "app/db/row_reader.h"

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

}  // namespace

bool RowReader::has_type(int column, int type) {
  if (error_) return false;
  // Asked before the value is read, since SQLite's column readers may convert it.
  const int stored = row_.column_type(column);
  if (stored == type) return true;
  error_ = fail(fmt::format("Invalid column type {} at index: {}, name: {}", type_word(stored), column,
                            row_.column_name(column)));
  return false;
}

std::string RowReader::text() {
  const int column = next_++;
  return has_type(column, SQLITE_TEXT) ? row_.text(column) : std::string();
}

std::optional<std::string> RowReader::optional_text() {
  // NULL is accepted before the type check, and the column is still passed over so later reads
  // stay in step.
  if (row_.is_null(next_)) {
    ++next_;
    return std::nullopt;
  }
  const int column = next_++;
  if (!has_type(column, SQLITE_TEXT)) return std::nullopt;
  return row_.text(column);
}

int64_t RowReader::integer() {
  const int column = next_++;
  return has_type(column, SQLITE_INTEGER) ? row_.integer(column) : 0;
}

std::optional<int64_t> RowReader::optional_integer() {
  if (row_.is_null(next_)) {
    ++next_;
    return std::nullopt;
  }
  const int column = next_++;
  if (!has_type(column, SQLITE_INTEGER)) return std::nullopt;
  return row_.integer(column);
}

int64_t RowReader::integer_in(int64_t low, int64_t high) {
  const int column = next_;
  const int64_t value = integer();
  // After an earlier error the value is a stand-by 0, which may lie outside the range; returning
  // here keeps the first error from being overwritten.
  if (error_ || (value >= low && value <= high)) return value;
  error_ = fail(fmt::format("Integer {} out of range at index: {}, name: {}", value, column, row_.column_name(column)));
  return 0;
}

}  // namespace quorvel
