// The file index: one row per file the engine has read (table `files`) and its full-text twin
// (`files_fts`, same rowid), which search, duplicates and the learning context read. Called by
// the organise run and after every move, with the database lock held; database errors come back
// unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "understand/kinds/file_kind.h"

namespace quorvel {

// What one organise run knows about a file, as written to `files`.
struct FileIndexRecord {
  std::filesystem::path path;  // stored as text, invalid UTF-8 replaced
  std::string name;
  std::string ext;       // lower-cased, without the dot
  FileKind kind = FileKind::Other;
  std::string category;  // the plan's category word, else the category's display word
  std::optional<std::string> vendor;
  std::optional<std::string> project;  // the planned company's display name
  int64_t size = 0;
  int64_t modified = 0;  // Unix seconds
  std::optional<std::string> hash;  // absent keeps the stored hash
  std::optional<std::string> text;  // absent keeps the stored text
  int64_t seen_at = 0;              // Unix seconds: the run's now
};

// Inserts or updates the row of the record's path; answers the row id.
Result<int64_t> upsert_file_record(const Database& db, const FileIndexRecord& record);

// Rewrites the full-text row of a `files` row from its current values (none when the row is gone).
Status refresh_file_index(const Database& db, int64_t file_id);

// Writes the full-text row of every `files` row that has none: a run stopped between its moves and
// their full-text rows leaves such rows.
Status add_missing_full_text_rows(const Database& db);

// Upsert, then full-text refresh; answers the row id.
Result<int64_t> record_file(const Database& db, const FileIndexRecord& record);

// A file's stored category and text.
struct IndexedText {
  std::string category;
  std::string text;

  bool operator==(const IndexedText&) const = default;
};

// The category and text of the path's row; none when there is no row or it has no text.
Result<std::optional<IndexedText>> indexed_text(const Database& db, const std::string& path);

}  // namespace quorvel
