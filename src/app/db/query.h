// Running a statement to its end: a write whose row count does not matter, all rows mapped to
// records, or the one integer a statement answers (a row id from RETURNING, a COUNT, an EXISTS).
// The caller holds the database lock.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Runs the statement to its end with the values bound as ?1…; answers only whether it failed.
template <typename... Args>
Status run_statement(const Database& db, std::string_view sql, const Args&... args) {
  if (auto done = db.execute(sql, args...); !done) return done.error();
  return {};
}

// Runs the statement to its end with the values bound as ?1…; answers the first column of the
// first row, none when no row came back.
template <typename... Args>
Result<std::optional<int64_t>> query_optional_integer(const Database& db, std::string_view sql, const Args&... args) {
  std::optional<int64_t> value;
  auto done = db.for_each_row(
      sql, [&](const Statement& row) { if (!value) value = row.integer(0); }, args...);
  if (!done) return done.error();
  return value;
}

// For SELECT COUNT(*), SELECT EXISTS and the like, which always answer one row: its first
// column (0 should no row come back).
template <typename... Args>
Result<int64_t> query_count(const Database& db, std::string_view sql, const Args&... args) {
  auto value = query_optional_integer(db, sql, args...);
  if (!value) return value.error();
  return value->value_or(0);
}

// Every row, mapped by `map` (Statement -> Result<T>); the first error (of a step or of the
// mapping) is returned and no partial list.
template <typename T, typename Map, typename... Args>
Result<std::vector<T>> query_rows(const Database& db, std::string_view sql, Map map, const Args&... args) {
  std::vector<T> rows;
  std::optional<Error> unmapped;
  auto done = db.for_each_row(
      sql,
      [&](const Statement& row) {
        if (unmapped) return;
        auto mapped = map(row);
        if (mapped) {
          rows.push_back(std::move(*mapped));
        } else {
          unmapped = mapped.error();
        }
      },
      args...);
  if (!done) return done.error();
  if (unmapped) return *unmapped;
  return rows;
}

}  // namespace quorvel
