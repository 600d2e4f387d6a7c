/*
 * Carries the database rows of a file over to its new path after a move. repoint_file_records
 * handles the files table and its full-text rows, then calls repoint_path_records for the tables
 * keyed by path alone.
 */
#include "engine/store/file_records.h"

#include "app/db/query.h"
#include "engine/index/file_index.h"
#include "util/paths/file_name_text.h"
#include "util/utf8.h"

namespace quorvel {

Status repoint_file_records(const Database& db, const std::filesystem::path& old_path,
                           const std::filesystem::path& new_path, FullTextRow full_text) {
  const std::string old_text = utf8::lossy(old_path.native());
  const std::string new_text = utf8::lossy(new_path.native());
  // The id is read before the delete because the full-text refresh below needs it. The second
  // condition spares the file's own row when both paths give the same text.
  auto stale = query_optional_integer(db, "SELECT id FROM files WHERE path = ?1 AND path != ?2", new_text, old_text);
  if (!stale) return stale.error();
  if (auto dropped = db.execute("DELETE FROM files WHERE path = ?1 AND path != ?2", new_text, old_text); !dropped) {
    return dropped.error();
  }
  // The dropped row's full-text twin goes too, or search would still find the old file's words.
  if (*stale) {
    if (auto cleared = refresh_file_index(db, **stale); !cleared) return cleared;
  }
  // Returns no id when the old path has no files row; the other tables are still updated below.
  auto renamed = query_optional_integer(db, "UPDATE files SET path = ?2, name = ?3 WHERE path = ?1 RETURNING id",
                                        old_text, new_text, file_name_text(new_path));
  if (!renamed) return renamed.error();
  if (*renamed && full_text == FullTextRow::rewrite) {
    if (auto refreshed = refresh_file_index(db, **renamed); !refreshed) return refreshed;
  }
  return repoint_path_records(db, old_path, new_path);
}

Status repoint_path_records(const Database& db, const std::filesystem::path& old_path,
                            const std::filesystem::path& new_path) {
  const std::string old_text = utf8::lossy(old_path.native());
  const std::string new_text = utf8::lossy(new_path.native());
  // OR IGNORE skips a row when the new path already has one that would clash, so the existing row
  // wins and the update does not fail.
  for (const char* sql : {"UPDATE OR IGNORE deadlines SET path = ?2 WHERE path = ?1",
                          "UPDATE deadlines SET paid_by = ?2 WHERE paid_by = ?1",
                          "UPDATE OR IGNORE ai_hints SET path = ?2 WHERE path = ?1"}) {
    if (auto moved = db.execute(sql, old_text, new_text); !moved) return moved.error();
  }
  return {};
}

}  // namespace quorvel
