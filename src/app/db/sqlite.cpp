/*
 * Runs SQL on one SQLite connection and turns failures into errors that carry a kind.
 * Database::prepare hands out a Statement, lent by the cache or compiled anew; the caller binds,
 * steps and reads it, and its destructor gives it back or finalizes it. Before running, step() and
 * exec() refuse a connection marked as damaged. Transaction sends BEGIN, COMMIT and ROLLBACK
 * through exec() and reads SQLite's autocommit flag to tell whether a transaction is still open.
 */
#include "app/db/sqlite.h"

#include "app/db/connection_lock.h"
#include "app/db/database_damage.h"

namespace quorvel {

// The statement held so far is released before it is overwritten, or it would stay lent for good.
// The move constructor comes through here too, with null members, so release() returns at once.
Statement& Statement::operator=(Statement&& other) noexcept {
  if (this != &other) {
    release();
    db_ = std::exchange(other.db_, nullptr);
    stmt_ = std::exchange(other.stmt_, nullptr);
    cache_ = std::move(other.cache_);
  }
  return *this;
}

Statement::~Statement() { release(); }

// The shared pointer keeps the cache alive for a statement that outlives its Database; a closed
// cache finalizes what it takes back.
void Statement::release() {
  if (!stmt_) return;
  if (cache_) {
    cache_->take_back(stmt_);
  } else {
    sqlite3_finalize(stmt_);
  }
  stmt_ = nullptr;
  cache_.reset();
}

Statement& Statement::bind(int index, int64_t value) {
  sqlite3_bind_int64(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, double value) {
  sqlite3_bind_double(stmt_, index, value);
  return *this;
}

Statement& Statement::bind(int index, std::string_view value) {
  // A view whose data() is null binds NULL, not an empty text.
  sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8);
  return *this;
}

Statement& Statement::bind(int index, std::nullptr_t) {
  sqlite3_bind_null(stmt_, index);
  return *this;
}

namespace {

constexpr const char* kTruncateJournal = "PRAGMA wal_checkpoint(TRUNCATE)";

// The connection's error with its kind, told by its result code (extended codes included). A
// damaged file marks the connection, which then refuses everything (database_damage.h).
Error sqlite_error(sqlite3* db, int code, const char* message) {
  if (is_damage_code(code)) return database_damaged(db);
  // The low byte is the primary code: 266 (SQLITE_IOERR_READ) & 0xff is 10 (SQLITE_IOERR), hence
  // `failed`.
  return Error{message, (code & 0xff) == SQLITE_FULL ? ErrorKind::no_space : ErrorKind::failed};
}

// A write that found the disk full, outside a transaction (so nothing else is undone with it).
bool may_retry_after_making_room(sqlite3* db, sqlite3_stmt* stmt, int rc) {
  return (rc & 0xff) == SQLITE_FULL && sqlite3_get_autocommit(db) != 0 && !sqlite3_stmt_readonly(stmt);
}

}  // namespace

Result<bool> Statement::step() {
  if (auto damaged = damage_of(db_)) return *damaged;
  // A write outside a transaction is a transaction of its own: its file must be the one opened.
  if (sqlite3_get_autocommit(db_) != 0 && !sqlite3_stmt_readonly(stmt_)) {
    if (auto replaced = database_file_replaced(db_)) return *replaced;
  }
  int rc = sqlite3_step(stmt_);
  if (may_retry_after_making_room(db_, stmt_, rc)) {
    sqlite3_reset(stmt_);  // bindings stay
    (void)sqlite3_exec(db_, kTruncateJournal, nullptr, nullptr, nullptr);
    rc = sqlite3_step(stmt_);
  }
  if (rc == SQLITE_ROW) return true;
  if (rc == SQLITE_DONE) return false;
  return last_error();
}

// Rows are stepped over unread. sqlite3_changes belongs to the connection and tells of its latest
// INSERT, UPDATE or DELETE, so the count has meaning only after such a statement.
Result<int> Statement::run() {
  for (;;) {
    auto row = step();
    if (!row) return row.error();
    if (!*row) break;
  }
  return sqlite3_changes(db_);
}

// sqlite3_reset alone keeps the bindings; once cleared, a parameter not bound again reads as NULL.
void Statement::reset() {
  sqlite3_reset(stmt_);
  sqlite3_clear_bindings(stmt_);
}

std::string Statement::text(int column) const {
  const auto* data = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!data) return {};
  // The length is asked for after sqlite3_column_text, which may convert the value to UTF-8 and so
  // change its byte count. Using it keeps embedded NUL characters.
  return std::string(data, static_cast<size_t>(sqlite3_column_bytes(stmt_, column)));
}

std::string Statement::column_name(int column) const {
  const char* name = sqlite3_column_name(stmt_, column);
  return name ? name : "";
}

std::optional<std::string> Statement::optional_text(int column) const {
  if (is_null(column)) return std::nullopt;
  return text(column);
}

// NULL is tested first because integer() would give 0 for it, the same as a stored 0.
std::optional<int64_t> Statement::optional_integer(int column) const {
  if (is_null(column)) return std::nullopt;
  return integer(column);
}

Error Statement::last_error() const { return sqlite_error(db_, sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

Database& Database::operator=(Database&& other) noexcept {
  if (this != &other) {
    close();
    db_ = std::exchange(other.db_, nullptr);
    statements_ = std::move(other.statements_);
  }
  return *this;
}

Database::~Database() { close(); }

// Kept statements are finalized first, so the connection really closes (once the statements still
// in use have ended, as with any statement).
void Database::close() {
  forget_shared_connection(this);
  if (statements_) statements_->close();
  statements_.reset();
  // These two calls take the handle, so they must come before it is closed.
  if (db_) settle_if_replaced(db_);
  if (db_) forget_connection(db_);
  if (db_) sqlite3_close_v2(db_);
  db_ = nullptr;
}

Result<Statement> Database::prepare(std::string_view sql) const {
  if (auto damaged = damage_of(db_)) return *damaged;
  if (statements_) {
    if (sqlite3_stmt* kept = statements_->lend(sql)) return Statement(db_, kept, statements_);
  }
  sqlite3_stmt* stmt = nullptr;
  // Only the first statement in `sql` is compiled, as the tail is not asked for; several at once
  // go through exec().
  const int rc = sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (rc != SQLITE_OK) {
    if (stmt) sqlite3_finalize(stmt);
    return last_error();
  }
  // An empty text compiles to no statement, which there is nothing to keep of.
  if (stmt && statements_ && statements_->keep(sql, stmt)) return Statement(db_, stmt, statements_);
  // A statement the cache did not keep, for example because the same SQL is lent out already,
  // carries no cache and is finalized by release().
  return Statement(db_, stmt);
}

Status Database::exec(const std::string& sql) const {
  if (auto damaged = damage_of(db_)) return *damaged;
  if (sqlite3_get_autocommit(db_) != 0) {
    // BEGIN itself passes this check, since autocommit is still on then; statements inside the
    // transaction do not repeat it.
    if (auto replaced = database_file_replaced(db_)) return *replaced;
  }
  char* message = nullptr;
  if (const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message); rc != SQLITE_OK) {
    Error error = sqlite_error(db_, rc, message ? message : sqlite3_errmsg(db_));
    sqlite3_free(message);
    return error;
  }
  return {};
}

Error Database::last_error() const { return sqlite_error(db_, sqlite3_extended_errcode(db_), sqlite3_errmsg(db_)); }

void Database::truncate_journal() const { (void)sqlite3_exec(db_, kTruncateJournal, nullptr, nullptr, nullptr); }

namespace {

constexpr const char* kRolledBack = "The changes were rolled back";

bool in_transaction(const Database& db) { return sqlite3_get_autocommit(db.handle()) == 0; }

}  // namespace

// The Transaction points at `db`, which must stay in place until it ends.
Result<Transaction> Transaction::begin(const Database& db) {
  if (auto begun = db.exec("BEGIN"); !begun) return begun.error();
  return Transaction(db);
}

Transaction::~Transaction() { roll_back(); }

void Transaction::roll_back() {
  const Database* db = std::exchange(db_, nullptr);
  // SQLite may have ended the transaction already, and then ROLLBACK would itself be an error.
  if (db && in_transaction(*db)) (void)db->exec("ROLLBACK");
}

Status Transaction::commit() {
  // Cleared first, so the destructor has nothing left to do and a second commit() returns success
  // without touching the database.
  const Database* db = std::exchange(db_, nullptr);
  if (!db) return {};
  if (!in_transaction(*db)) return fail(std::string(kRolledBack) + " by the database");
  auto committed = db->exec("COMMIT");
  if (committed) return {};
  // A COMMIT refused as busy or by a deferred foreign key leaves the transaction open, and later
  // writes would join it.
  if (in_transaction(*db)) (void)db->exec("ROLLBACK");
  return wrap(kRolledBack, committed.error());
}

}  // namespace quorvel
