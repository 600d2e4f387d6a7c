/*
 * Saves the identity of a proposal's source, such as its device, inode, size and modification
 * time, and reads it back by proposal id. The folder flag is stored as 0 or 1, and any number but
 * 0 reads back as true.
 */
#include "engine/store/planned_sources.h"

#include "app/db/row_reader.h"

namespace quorvel {

Status remember_planned_source(const Database& db, std::string_view proposal_id, const SourceIdentity& s) {
  auto stored = db.execute(
      "INSERT OR REPLACE INTO planned_sources (proposal_id, real_parent, device, inode, size, modified, folder)\n"
      "     VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
      proposal_id, s.real_parent, s.device, s.inode, s.size, s.modified_ns, int64_t{s.folder});
  if (!stored) return stored.error();
  return {};
}

// Without a row the callback does not run and the answer is an empty optional, which is a success;
// an error means that the query failed.
Result<std::optional<SourceIdentity>> planned_source(const Database& db, std::string_view proposal_id) {
  std::optional<SourceIdentity> found;
  auto read = db.for_each_row(
      "SELECT real_parent, device, inode, size, modified, folder FROM planned_sources WHERE proposal_id = ?1",
      [&](const Statement& row) {
        RowReader r(row);
        SourceIdentity s;
        s.real_parent = r.text();
        s.device = r.integer();
        s.inode = r.integer();
        s.size = r.integer();
        s.modified_ns = r.integer();
        s.folder = r.integer() != 0;
        found = s;
      },
      proposal_id);
  if (!read) return read.error();
  return found;
}

}  // namespace quorvel
