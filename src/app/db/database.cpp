#include "app/db/database.h"

#include <fmt/format.h>

#include <string>

#include "app/db/batch_log.h"
#include "app/db/database_damage.h"
#include "app/db/log_owner.h"
#include "app/db/markers.h"
#include "app/db/schema_sql.h"

namespace quorvel {
namespace {

// The write-ahead log is copied into the database every 64 pages and kept to 256 KiB on disk, and
// temporary tables stay in memory: the database keeps working on a nearly full disk, where a log
// that took the last free space could not even be copied back into a database that must grow.
const std::string kLogBounds = fmt::format(
    "PRAGMA wal_autocheckpoint = {}; PRAGMA journal_size_limit = 262144; PRAGMA temp_store = MEMORY;",
    kLogCheckpointPages);

Result<Database> open_connection(const std::filesystem::path& path) {
  sqlite3* handle = nullptr;
  const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
  const int rc = sqlite3_open_v2(path.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    Error error{handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)};
    if (handle) sqlite3_close_v2(handle);
    return error;
  }
  sqlite3_extended_result_codes(handle, 1);
  return Database(handle);
}

Status prepare_schema(const Database& db) {
  if (sqlite3_busy_timeout(db.handle(), 5000) != SQLITE_OK) return db.last_error();
  for (const char* batch : {"PRAGMA journal_mode = WAL; PRAGMA synchronous = NORMAL;", kLogBounds.c_str(),
                            schema::kFirstBatch, schema::kSecondBatch, schema::kThirdBatch}) {
    if (auto done = db.exec(batch); !done) return done;
  }
  return migrate_database(db);
}

Result<bool> has_column(const Database& db, const schema::ColumnCheck& check) {
  auto stmt = db.prepare(fmt::format("SELECT 1 FROM pragma_table_info('{}') WHERE name = ?1", check.table));
  if (!stmt) return stmt.error();
  stmt->bind(1, check.column);
  return stmt->step();
}

Status add_missing_columns(const Database& db, const std::vector<schema::ColumnCheck>& checks) {
  for (const auto& check : checks) {
    auto present = has_column(db, check);
    if (!present) return present.error();
    if (*present) continue;
    auto altered = db.exec(fmt::format("ALTER TABLE {} ADD COLUMN {} {}", check.table, check.column, check.type));
    if (!altered) return altered;
  }
  return {};
}

// Runs `statements` once per database: when `marker` does not hold "2" yet.
Status run_once(const Database& db, const char* marker, std::initializer_list<const char*> statements) {
  auto value = settings_value(db, marker);
  if (!value) return value.error();
  if (*value == "2") return {};
  for (const char* sql : statements) {
    if (auto done = db.exec(sql); !done) return done;
  }
  return save_setting_value(db, marker, "2");
}

Result<int> execute_one_param(const Database& db, std::string_view sql, auto&& value) {
  auto stmt = db.prepare(sql);
  if (!stmt) return stmt.error();
  if (stmt->parameter_count() != 1) {
    return fail(fmt::format("Wrong number of parameters passed to query. Got {}, needed {}", 1,
                            stmt->parameter_count()));
  }
  stmt->bind(1, value);
  auto row = stmt->step();
  if (!row) return row.error();
  if (*row) return fail("Execute returned results - did you mean to call query?");
  return sqlite3_changes(db.handle());
}

}  // namespace

Result<Database> open_database(const std::filesystem::path& path) {
  if (auto aside = set_aside_foreign_log(path); !aside) return aside.error();
  auto db = open_connection(path);
  if (!db) return db;
  record_log_owner(path);  // before the log is written
  if (auto ready = prepare_schema(*db); !ready) return ready.error();  // the connection closes here
  remember_database_file(db->handle());
  return db;
}

Status migrate_database(const Database& db) {
  if (auto added = add_missing_columns(db, schema::text_columns_added_later()); !added) return added;
  if (auto added = add_missing_columns(db, schema::deadline_columns_added_later()); !added) return added;
  if (auto kept = db.exec(schema::kCreateKeptOpen); !kept) return kept;
  if (auto indexed = db.exec(schema::kFilesByModified); !indexed) return indexed;
  if (auto journal = db.exec(schema::kCrashJournal); !journal) return journal;
  if (auto asking = db.exec(schema::kProposalAsking); !asking) return asking;
  if (auto added = add_missing_columns(db, schema::journal_columns_added_later()); !added) return added;
  // In one transaction: a kill in the middle neither loses nor doubles a pending move.
  auto merged = db.transaction(
      [&] { return run_once(db, "one intent journal", {schema::kMoveIntentsIntoFileIntents}); });
  if (!merged) return merged;
  // Bills stored by earlier readers of references and amounts are read again by the deadline
  // refresh, which alone can read the documents' texts; no stored value is cleared here, since one
  // that cannot be read again would be lost for good.
  if (auto done = run_once(db, "amounts", {"DELETE FROM dated_docs"}); !done) return done;
  if (auto done = run_once(db, "reader", {"UPDATE files SET text = NULL WHERE text = ''"}); !done) return done;
  if (auto added = add_missing_columns(db, schema::rule_columns_added_later()); !added) return added;
  if (auto added = add_missing_columns(db, schema::proposal_columns_added_later()); !added) return added;
  return run_once(db, "user chose", {schema::kUserChoseFromReasons});
}

Result<int> execute_with_text_param(const Database& db, std::string_view sql, std::string_view value) {
  return execute_one_param(db, sql, value);
}

Result<int> execute_with_id_param(const Database& db, std::string_view sql, int64_t value) {
  return execute_one_param(db, sql, value);
}

Result<int> execute_with_string_param(const Database& db, std::string_view sql, std::string value) {
  return execute_one_param(db, sql, std::string_view(value));
}

Status ensure_waiting_table(const Database& db) { return db.exec(schema::kCreateWaiting); }

Status ensure_arrivals_table(const Database& db) { return db.exec(schema::kCreateArrivals); }

}  // namespace quorvel
