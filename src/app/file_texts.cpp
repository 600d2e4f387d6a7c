#include "app/file_texts.h"

#include <memory>

namespace quorvel {
namespace {

struct StatementDeleter {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};

std::string column_text(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return std::string(text ? text : "", static_cast<size_t>(sqlite3_column_bytes(statement, column)));
}

}  // namespace

Result<std::vector<std::pair<std::string, std::optional<std::string>>>> load_file_texts(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT path, text FROM files WHERE kind != 'folder'", -1, &raw, nullptr) != SQLITE_OK) {
    return fail(sqlite3_errmsg(db));
  }
  std::unique_ptr<sqlite3_stmt, StatementDeleter> statement(raw);
  std::vector<std::pair<std::string, std::optional<std::string>>> rows;
  for (;;) {
    const int rc = sqlite3_step(statement.get());
    if (rc == SQLITE_DONE) return rows;
    if (rc != SQLITE_ROW) return fail(sqlite3_errmsg(db));
    std::optional<std::string> text;
    if (sqlite3_column_type(statement.get(), 1) != SQLITE_NULL) text = column_text(statement.get(), 1);
    rows.emplace_back(column_text(statement.get(), 0), std::move(text));
  }
}

}  // namespace quorvel
