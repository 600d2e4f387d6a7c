/*
 * Keeps compiled statements by their SQL text for reuse, each lent to one user at a time. A
 * statement enters through keep() already lent, comes back through take_back() and can then be
 * lent again; the mutex guards the entries and the closed flag.
 */
#include "app/db/statement_cache.h"

namespace quorvel {

StatementCache::~StatementCache() { close(); }

void StatementCache::close() {
  const std::lock_guard lock(mutex_);
  closed_ = true;
  for (auto it = entries_.begin(); it != entries_.end();) {
    // Taken first, because forget() erases the entry `it` points to.
    const auto next = std::next(it);
    if (!it->second.lent) forget(it);
    it = next;
  }
}

sqlite3_stmt* StatementCache::lend(std::string_view sql) {
  const std::lock_guard lock(mutex_);
  const auto found = entries_.find(std::string(sql));
  if (closed_ || found == entries_.end() || found->second.lent) return nullptr;
  found->second.lent = true;
  // A counter, not a time: a higher value means a later use.
  found->second.last_used = ++clock_;
  return found->second.stmt;
}

bool StatementCache::keep(std::string_view sql, sqlite3_stmt* stmt) {
  const std::lock_guard lock(mutex_);
  std::string key(sql);
  if (closed_ || entries_.count(key) || !make_room()) return false;
  auto [entry, added] = entries_.emplace(std::move(key), Entry{stmt, true, ++clock_});
  by_statement_[stmt] = &*entry;
  return true;
}

void StatementCache::take_back(sqlite3_stmt* stmt) {
  // Done before the entry is marked free, so the next borrower finds no old row or binding.
  sqlite3_reset(stmt);
  sqlite3_clear_bindings(stmt);
  const std::lock_guard lock(mutex_);
  auto* entry = by_statement_.at(stmt);
  entry->second.lent = false;
  if (closed_) forget(entries_.find(entry->first));
}

// Under the mutex: frees a place by finalizing the least recently used statement not lent out.
bool StatementCache::make_room() {
  if (entries_.size() < capacity_) return true;
  auto oldest = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->second.lent && (oldest == entries_.end() || it->second.last_used < oldest->second.last_used)) oldest = it;
  }
  // With every statement lent out nothing can be evicted, and keep() declines the new one.
  if (oldest == entries_.end()) return false;
  forget(oldest);
  return true;
}

void StatementCache::forget(Entries::iterator entry) {
  by_statement_.erase(entry->second.stmt);
  sqlite3_finalize(entry->second.stmt);
  entries_.erase(entry);
}

}  // namespace quorvel
