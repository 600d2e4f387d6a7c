// A damaged database: once SQLite has answered that a connection's file is malformed (or is not a
// database at all), or its path names another file than the one it opened (a backup restored by
// renaming over it while the program runs), that connection refuses every later statement with one
// plain sentence naming the file, so nothing more is read from it or written to it, and no file of
// the user's is touched, since each operation records its intent first. The file itself is kept as
// it is. Used by the connection wrapper (sqlite.h) and start-up; any thread.
#pragma once

#include <sqlite3.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "platform/result.h"

namespace quorvel {

// True for SQLite's result codes of a damaged file (extended codes included).
bool is_damage_code(int code);

// "Quorvel's database at <path> is damaged, …": the sentence every refused statement answers.
std::string damaged_database_sentence(const std::string& path);

// "Quorvel's database at <path> was replaced …": the sentence of a file put in the opened one's place,
// ending with where what the opened file recorded is kept (or why it is not).
std::string replaced_database_sentence(const std::string& path, const Result<std::filesystem::path>& kept);

// Marks the connection damaged (the first time: tells the handler) and answers its error.
Error database_damaged(sqlite3* db);

// Remembers the device and inode of the file the connection opened (database.h's open_database).
void remember_database_file(sqlite3* db);
// Before each writing transaction: when the connection's path names another file than it opened,
// or none, what the opened file recorded is kept beside it and its log files are removed
// (replaced_database.h), and the connection stops as a damaged one does (the first time: tells
// the handler); this is its error. None while it is the same file or none was remembered.
std::optional<Error> database_file_replaced(sqlite3* db);
// Before a sound connection closes or the process ends: the same keeping and removal when its file
// was replaced, told to no one (the work is ending), and no checkpoint when it closes.
void settle_if_replaced(sqlite3* db);
// The error of a connection found damaged earlier; none while it is sound.
std::optional<Error> damage_of(sqlite3* db);
// The connection closes: forget it.
void forget_connection(sqlite3* db);

// Start-up's check of an existing file, before anything is written to it: the tables that record
// what was done and what the user chose, page by page. The file index and its text search, most of
// a large home's database (over a second to read on 100,000 files), are checked by use: their first
// malformed answer stops the work the same way. Fails with the damage sentence; a file that cannot
// be opened here passes, for the opening itself to report.
Status check_database_pages(const std::filesystem::path& path);

// Called once per stopped connection, with a title and the sentence that names the file, on the
// thread that met the damage (which may hold the database lock). Start-up sets it to log and tell
// the user.
void on_database_damage(std::function<void(const std::string& title, const std::string& sentence)> handler);

}  // namespace quorvel
