// A thin owner of the one SQLite connection and its prepared statements. Every statement binds
// its values as numbered parameters; errors come back as SQLite's own message.
// Not thread-safe by itself: callers hold the database lock of AppState (app/app_state.h).
#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/db/statement_cache.h"
#include "platform/result.h"

namespace quorvel {

class Statement {
 public:
  Statement() = default;
  // `cache`, when given, lent `stmt` and takes it back at the end instead of it being finalized.
  Statement(sqlite3* db, sqlite3_stmt* stmt, std::shared_ptr<StatementCache> cache = nullptr)
      : db_(db), stmt_(stmt), cache_(std::move(cache)) {}
  Statement(Statement&& other) noexcept { *this = std::move(other); }
  Statement& operator=(Statement&& other) noexcept;
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  int parameter_count() const { return sqlite3_bind_parameter_count(stmt_); }

  // Binds ?index (1-based). Texts are copied by SQLite.
  Statement& bind(int index, int64_t value);
  Statement& bind(int index, int value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, uint64_t value) { return bind(index, static_cast<int64_t>(value)); }
  Statement& bind(int index, double value);
  Statement& bind(int index, std::string_view value);
  Statement& bind(int index, const std::string& value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, const char* value) { return bind(index, std::string_view(value)); }
  Statement& bind(int index, std::nullptr_t);
  template <typename T>
  Statement& bind(int index, const std::optional<T>& value) {
    return value ? bind(index, *value) : bind(index, nullptr);
  }

  // Binds every value in order as ?1, ?2, ….
  template <typename... Args>
  Statement& bind_all(const Args&... args) {
    int index = 0;
    (bind(++index, args), ...);
    return *this;
  }

  // Runs one step: true when a row is ready, false when the statement is done.
  Result<bool> step();
  // Runs the statement to its end and returns the number of rows it changed.
  Result<int> run();
  void reset();

  bool is_null(int column) const { return sqlite3_column_type(stmt_, column) == SQLITE_NULL; }
  // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB or SQLITE_NULL.
  int column_type(int column) const { return sqlite3_column_type(stmt_, column); }
  std::string column_name(int column) const;
  int64_t integer(int column) const { return sqlite3_column_int64(stmt_, column); }
  double real(int column) const { return sqlite3_column_double(stmt_, column); }
  std::string text(int column) const;
  std::optional<std::string> optional_text(int column) const;
  std::optional<int64_t> optional_integer(int column) const;

 private:
  Error last_error() const;
  void release();

  sqlite3* db_ = nullptr;
  sqlite3_stmt* stmt_ = nullptr;
  std::shared_ptr<StatementCache> cache_;
};

class Database {
 public:
  Database() = default;
  explicit Database(sqlite3* db) : db_(db), statements_(std::make_shared<StatementCache>(kKeptStatements)) {}
  Database(Database&& other) noexcept
      : db_(std::exchange(other.db_, nullptr)), statements_(std::move(other.statements_)) {}
  Database& operator=(Database&& other) noexcept;
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool is_open() const { return db_ != nullptr; }
  sqlite3* handle() const { return db_; }

  // A compiled statement for `sql`: one kept from earlier use when free, else compiled now (and
  // kept for later use while there is room).
  Result<Statement> prepare(std::string_view sql) const;
  // Runs one or more statements without parameters.
  Status exec(const std::string& sql) const;
  // Prepares, binds the values as ?1…, runs to the end; returns the rows changed.
  template <typename... Args>
  Result<int> execute(std::string_view sql, const Args&... args) const {
    auto stmt = prepare(sql);
    if (!stmt) return stmt.error();
    stmt->bind_all(args...);
    return stmt->run();
  }
  // Runs a query and hands each row to `read(const Statement&)`; stops at the first error.
  template <typename Read, typename... Args>
  Status for_each_row(std::string_view sql, Read&& read, const Args&... args) const {
    auto stmt = prepare(sql);
    if (!stmt) return stmt.error();
    stmt->bind_all(args...);
    for (;;) {
      auto row = stmt->step();
      if (!row) return row.error();
      if (!*row) return {};
      read(static_cast<const Statement&>(*stmt));
    }
  }
  int64_t last_insert_rowid() const { return sqlite3_last_insert_rowid(db_); }
  Error last_error() const;

  // Runs `body` inside one transaction (see Transaction): committed when it succeeds, rolled back
  // when it fails or throws, or when COMMIT fails; the connection is in autocommit mode afterwards.
  // A transaction that failed because the disk is full runs once more after truncate_journal.
  template <typename F>
  Status transaction(F&& body) const;

  // Copies the write-ahead log into the database and empties it, so the log never holds on to
  // space: after each batch of file operations, and to make room when the disk is full. Best
  // effort: a log that cannot be emptied now is left for the next time.
  void truncate_journal() const;

 private:
  static constexpr size_t kKeptStatements = 128;
  void close();

  sqlite3* db_ = nullptr;
  std::shared_ptr<StatementCache> statements_;
};

// One open transaction that always ends, so no later write of the process is left inside a
// transaction that is never committed. commit() ends it; a transaction still open when it goes out
// of scope (an early return, an exception) is rolled back.
class Transaction {
 public:
  // BEGIN, or SQLite's error.
  static Result<Transaction> begin(const Database& db);
  Transaction(Transaction&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
  Transaction& operator=(Transaction&&) = delete;
  ~Transaction();

  // COMMIT. When it fails (busy, disk full) the transaction is rolled back; when SQLite had already
  // rolled it back itself, that is the error. Either way the error says the changes were undone.
  Status commit();
  void roll_back();

 private:
  explicit Transaction(const Database& db) : db_(&db) {}
  const Database* db_ = nullptr;
};

template <typename F>
Status Database::transaction(F&& body) const {
  auto once = [&]() -> Status {
    auto open = Transaction::begin(*this);
    if (!open) return open.error();
    Status outcome = body();
    if (!outcome) return outcome;  // rolled back as the transaction ends
    return open->commit();
  };
  Status outcome = once();
  if (outcome || outcome.error().kind != ErrorKind::no_space) return outcome;
  truncate_journal();
  return once();
}

}  // namespace quorvel
