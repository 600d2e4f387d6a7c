/*
 * Keeps one `files` row per path and a `files_fts` row under the same id, which is how the two
 * tables are joined. The upsert has to come first, since the full-text refresh works from the id
 * it answers and reads the stored row back rather than the record. No transaction is opened here,
 * so when the second step fails the first one's write is not taken back by this code.
 */
#include "engine/index/file_index.h"

#include <string>
#include <string_view>

#include "app/db/query.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

// Followed by the condition on `files` that picks the rows.
constexpr std::string_view kInsertFullTextRows =
    "INSERT INTO files_fts (rowid, name, category, vendor, project, text, path) SELECT id, name, category, "
    "COALESCE(vendor, ''), COALESCE(project, ''), COALESCE(text, ''), path FROM files WHERE ";

}  // namespace

Result<int64_t> upsert_file_record(const Database& db, const FileIndexRecord& r) {
  // On a known path the row is updated in place and RETURNING gives its existing id, so the
  // full-text row id stays valid. An absent vendor or project overwrites the stored one with NULL;
  // only hash and text fall back to the old value.
  auto id = query_optional_integer(db, R"SQL(INSERT INTO files (path, name, ext, kind, category, vendor, project, size, modified, hash, text, seen_at)
         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12)
         ON CONFLICT(path) DO UPDATE SET
            name = excluded.name, ext = excluded.ext, kind = excluded.kind, category = excluded.category,
            vendor = excluded.vendor, project = excluded.project, size = excluded.size,
            modified = excluded.modified, hash = COALESCE(excluded.hash, files.hash),
            text = COALESCE(excluded.text, files.text), seen_at = excluded.seen_at
         RETURNING id)SQL",
                                   utf8::lossy(r.path.native()), r.name, r.ext, file_kind_word(r.kind), r.category, r.vendor,
                                   r.project, r.size, r.modified, r.hash, r.text, r.seen_at);
  if (!id) return id.error();
  // The outer result carries a database error, the inner optional says whether a row came back at
  // all.
  if (!*id) return fail("The file index returned no row id");
  return **id;
}

Status refresh_file_index(const Database& db, int64_t file_id) {
  // Deleting first keeps a second row from being added under the same id, and clears the old one
  // even when the `files` row is gone and the insert selects nothing.
  auto removed = db.execute("DELETE FROM files_fts WHERE rowid = ?1", file_id);
  if (!removed) return removed.error();
  auto inserted = db.execute(std::string(kInsertFullTextRows) + "id = ?1", file_id);
  if (!inserted) return inserted.error();
  return {};
}

Status add_missing_full_text_rows(const Database& db) {
  // Looks only for missing ids: a full-text row with outdated values is left as it is.
  auto inserted = db.execute(std::string(kInsertFullTextRows) + "id NOT IN (SELECT rowid FROM files_fts)");
  if (!inserted) return inserted.error();
  return {};
}

Result<int64_t> record_file(const Database& db, const FileIndexRecord& record) {
  auto id = upsert_file_record(db, record);
  if (!id) return id;
  if (auto refreshed = refresh_file_index(db, *id); !refreshed) return refreshed.error();
  return id;
}

Result<std::optional<IndexedText>> indexed_text(const Database& db, const std::string& path) {
  std::optional<IndexedText> found;
  auto done = db.for_each_row(
      "SELECT category, text FROM files WHERE path = ?1",
      [&](const Statement& row) {
        // A NULL text counts as no answer, while an empty text is still returned.
        if (!found && !row.is_null(1)) found = IndexedText{row.text(0), row.text(1)};
      },
      path);
  if (!done) return done.error();
  return found;
}

}  // namespace quorvel
