#include "app/db/row_reader.h"
#include "engine/inspect/file_history_rows.h"
#include "engine/store/file_records.h"
#include "lifeadmin/moved/moved_documents.h"

namespace quorvel {
namespace {

// The row of the same kind and date already at the new path, with the moved row's reminder marks.
struct Twin {
  std::optional<int64_t> id;
  std::string reminded;
};

Result<Twin> twin_at_new_path(const Database& db, const DeadlineMove& move) {
  Twin twin;
  std::optional<Error> unreadable;
  auto read = db.for_each_row(
      "SELECT n.id, o.reminded FROM deadlines o JOIN deadlines n ON n.path = ?2 AND n.kind = o.kind AND n.date = "
      "o.date WHERE o.id = ?1",
      [&](const Statement& row) {
        RowReader reader(row);
        const int64_t id = reader.integer();
        std::string reminded = reader.text();
        if (reader.error()) unreadable = reader.error();
        if (twin.id || id == move.id || unreadable) return;
        twin = {id, std::move(reminded)};
      },
      move.id, move.new_path);
  if (!read) return read.error();
  if (unreadable) return *unreadable;
  return twin;
}

Status relink_one(const Database& db, const DeadlineMove& move) {
  auto twin = twin_at_new_path(db, move);
  if (!twin) return twin.error();
  if (twin->id) {
    if (auto marked = db.execute("UPDATE deadlines SET reminded = reminded || ?2 WHERE id = ?1", *twin->id,
                                 twin->reminded);
        !marked) {
      return marked.error();
    }
    if (auto deleted = db.execute("DELETE FROM deadlines WHERE id = ?1", move.id); !deleted) return deleted.error();
  } else if (auto moved = db.execute("UPDATE deadlines SET path = ?2, missing_since = NULL WHERE id = ?1", move.id,
                                     move.new_path);
             !moved) {
    return moved.error();
  }
  // The file index row follows only when the new path has none of its own: that row belongs to
  // whatever file is there, and replacing it would lose that file's record and text.
  auto indexed = load_cached_file_row(db, move.new_path);
  if (!indexed) return indexed.error();
  if (*indexed && move.new_path != move.old_path) return repoint_path_records(db, move.old_path, move.new_path);
  return repoint_file_records(db, move.old_path, move.new_path, FullTextRow::rewrite);
}

}  // namespace

Status relink_moved_deadlines(const Database& db, const std::vector<DeadlineMove>& moves) {
  for (const DeadlineMove& move : moves) {
    if (auto relinked = relink_one(db, move); !relinked) return relinked;
  }
  return {};
}

}  // namespace quorvel
