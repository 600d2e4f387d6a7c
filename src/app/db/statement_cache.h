// Compiled statements kept for reuse, by SQL text: compiling a statement costs more than running
// most of this program's statements, and the same few run for every file of an organise run. A kept
// statement is lent to one Statement at a time; when that ends, the statement is reset, its values
// unbound, and kept again. Owned by Database; lending and returning are guarded by the cache's own
// mutex (the connection's users hold the database lock of AppState anyway). A Statement shares the
// cache it borrowed from, so it may outlive the connection's closing, as SQLite allows.
#pragma once

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>

namespace quorvel {

class StatementCache {
 public:
  explicit StatementCache(size_t capacity) : capacity_(capacity) {}
  ~StatementCache();
  StatementCache(const StatementCache&) = delete;
  StatementCache& operator=(const StatementCache&) = delete;

  // The kept statement for `sql`, now lent out; none when there is none or it is lent already.
  sqlite3_stmt* lend(std::string_view sql);
  // Keeps `stmt`, freshly compiled from `sql`, as lent out; false (the caller keeps it) when `sql`
  // is kept already or every kept statement is lent out while the cache is full.
  bool keep(std::string_view sql, sqlite3_stmt* stmt);
  // Takes back a statement that lend or keep gave out; after close, finalizes it.
  void take_back(sqlite3_stmt* stmt);
  // For the closing of the connection: finalizes every statement not lent out and keeps no more.
  void close();

 private:
  struct Entry {
    sqlite3_stmt* stmt = nullptr;
    bool lent = false;
    uint64_t last_used = 0;
  };
  using Entries = std::unordered_map<std::string, Entry>;
  bool make_room();
  void forget(Entries::iterator entry);

  const size_t capacity_;
  bool closed_ = false;
  std::mutex mutex_;
  uint64_t clock_ = 0;
  Entries entries_;
  // Each kept statement's place in entries_ (elements of an unordered_map stay where they are).
  std::unordered_map<sqlite3_stmt*, Entries::value_type*> by_statement_;
};

}  // namespace quorvel
