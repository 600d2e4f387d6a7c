// Opening quorvel.db (and the demo's database, which has the same layout): connection settings,
// schema, back-fill and migrations, plus the one-parameter statement helpers.
// The caller owns the returned connection; in the application only AppState holds it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

// Opens (creating when missing) and brings the database up to date; the connection is closed on failure.
Result<Database> open_database(const std::filesystem::path& path);

// Adds missing columns and indexes and runs the once-only data migrations recorded by markers.
Status migrate_database(const Database& db);

// Run a statement that has exactly one parameter (bound as ?1) and returns no rows; answer the
// number of rows changed.
Result<int> execute_with_text_param(const Database& db, std::string_view sql, std::string_view value);
Result<int> execute_with_id_param(const Database& db, std::string_view sql, int64_t value);
Result<int> execute_with_string_param(const Database& db, std::string_view sql, std::string value);

// Creates the tables that their users make on first use.
Status ensure_waiting_table(const Database& db);
Status ensure_arrivals_table(const Database& db);

}  // namespace quorvel
