#include "app/db/database_damage.h"

#include "app/db/log_owner.h"
#include "app/db/replaced_database.h"
#include "app/db/sqlite.h"

#include <atomic>
#include <mutex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorvel {
namespace {

std::mutex damage_mutex;
// Set once any connection was found damaged: until then no statement takes the lock.
std::atomic<bool> any_damaged{false};
// Each stopped connection with the sentence its statements answer.
std::unordered_map<sqlite3*, std::string> damaged_connections;
// The files each connection opened.
std::unordered_map<sqlite3*, OpenedFiles> opened_files;
std::function<void(const std::string&, const std::string&)> damage_handler;

std::string path_of(sqlite3* db) {
  const char* path = sqlite3_db_filename(db, "main");
  return path ? path : "";
}

// What quick_check names a table by: a quoted text, quotes doubled.
std::string quoted_name(const std::string& name) {
  std::string quoted = "'";
  for (char c : name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
  return quoted + "'";
}

Status check_recorded_tables(const Database& db) {
  std::vector<std::string> tables;
  auto listed = db.for_each_row("SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'files%'",
                                [&](const Statement& row) { tables.push_back(row.text(0)); });
  if (!listed) return listed;
  for (const std::string& table : tables) {
    bool sound = true;
    auto checked = db.for_each_row("PRAGMA quick_check(" + quoted_name(table) + ")",
                                   [&](const Statement& row) { sound = sound && row.text(0) == "ok"; });
    if (!checked) return checked;
    if (!sound) return database_damaged(db.handle());
  }
  return {};
}

}  // namespace

Status check_database_pages(const std::filesystem::path& path) {
  if (auto aside = set_aside_foreign_log(path); !aside) return aside.error();
  sqlite3* handle = nullptr;
  if (sqlite3_open_v2(path.c_str(), &handle, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
    if (handle) sqlite3_close_v2(handle);
    return {};
  }
  // Closing must not copy a log into a file that may be damaged.
  sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  const Database db(handle);
  sqlite3_busy_timeout(handle, 5000);
  auto checked = check_recorded_tables(db);
  if (!checked && damage_of(handle)) return checked;
  return {};
}

bool is_damage_code(int code) { return (code & 0xff) == SQLITE_CORRUPT || (code & 0xff) == SQLITE_NOTADB; }

std::string damaged_database_sentence(const std::string& path) {
  return "Quorvel's database at " + path +
         " is damaged, so Quorvel has stopped changing your files. The file is kept as it is; nothing in it was "
         "changed or removed.";
}

std::string replaced_database_sentence(const std::string& path, const Result<std::filesystem::path>& kept) {
  return "Quorvel's database at " + path +
         " was replaced by another file while Quorvel was running, so Quorvel has stopped changing your files. "
         "Quit Quorvel and open it again to use the file that is there now. " +
         (kept ? "What Quorvel had recorded until then is kept in " + kept->string() + "."
               : "What Quorvel had recorded until then could not be kept: " + kept.error().message);
}

namespace {

// Stops the connection: from now on it answers `sentence`, and closing it copies nothing into the
// file. True the first time.
bool mark_stopped(sqlite3* db, const std::string& sentence) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);  // the file stays as it is
  std::lock_guard<std::mutex> lock(damage_mutex);
  any_damaged = true;
  return damaged_connections.emplace(db, sentence).second;
}

// Stops the connection with `sentence` (the first time: tells the handler) and answers its error.
Error stop_connection(sqlite3* db, const std::string& title, const std::string& sentence) {
  std::function<void(const std::string&, const std::string&)> handler;
  if (mark_stopped(db, sentence)) {
    std::lock_guard<std::mutex> lock(damage_mutex);
    handler = damage_handler;
  }
  if (handler) handler(title, sentence);
  return fail(sentence);
}

}  // namespace

Error database_damaged(sqlite3* db) {
  return stop_connection(db, "Quorvel's database is damaged", damaged_database_sentence(path_of(db)));
}

void remember_database_file(sqlite3* db) {
  auto opened = opened_files_at(path_of(db));
  if (!opened) return;
  std::lock_guard<std::mutex> lock(damage_mutex);
  opened_files[db] = *opened;
}

namespace {

// The files the connection opened, when its path names another database file now (or none).
std::optional<OpenedFiles> replaced_files(sqlite3* db) {
  std::optional<OpenedFiles> opened;
  {
    std::lock_guard<std::mutex> lock(damage_mutex);
    const auto found = opened_files.find(db);
    if (found == opened_files.end()) return std::nullopt;
    opened = found->second;
  }
  if (identity_at(path_of(db)) == opened->database) return std::nullopt;
  return opened;
}

// Keeps what the replaced file recorded and clears its log files from the new file's way.
Result<std::filesystem::path> settle_replaced(sqlite3* db, const OpenedFiles& opened) {
  const std::string path = path_of(db);
  auto kept = keep_replaced_database(db, path);
  remove_opened_log_files(path, opened);
  return kept;
}

}  // namespace

std::optional<Error> database_file_replaced(sqlite3* db) {
  const auto opened = replaced_files(db);
  if (!opened) return std::nullopt;
  const auto kept = settle_replaced(db, *opened);
  return stop_connection(db, "Quorvel's database was replaced", replaced_database_sentence(path_of(db), kept));
}

void settle_if_replaced(sqlite3* db) {
  if (damage_of(db)) return;  // settled when it stopped
  const auto opened = replaced_files(db);
  if (!opened) return;
  const auto kept = settle_replaced(db, *opened);
  mark_stopped(db, replaced_database_sentence(path_of(db), kept));  // closing deletes no log by its name
}

std::optional<Error> damage_of(sqlite3* db) {
  if (!any_damaged) return std::nullopt;
  std::lock_guard<std::mutex> lock(damage_mutex);
  const auto found = damaged_connections.find(db);
  if (found == damaged_connections.end()) return std::nullopt;
  return fail(found->second);
}

void forget_connection(sqlite3* db) {
  std::lock_guard<std::mutex> lock(damage_mutex);
  opened_files.erase(db);
  damaged_connections.erase(db);
}

void on_database_damage(std::function<void(const std::string& title, const std::string& sentence)> handler) {
  std::lock_guard<std::mutex> lock(damage_mutex);
  damage_handler = std::move(handler);
}

}  // namespace quorvel
