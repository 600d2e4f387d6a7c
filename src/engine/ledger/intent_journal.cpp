#include "engine/ledger/intent_journal.h"

#include <sys/stat.h>

#include <ctime>

#include "app/db/row_reader.h"
#include "engine/store/string_list_json.h"

namespace quorvel {
namespace {

constexpr const char* kUndoWord = "undo";

FileIntent intent_from_row(const Statement& row) {
  RowReader r(row);
  FileIntent i;
  i.id = r.integer();
  const std::string kind = r.text();
  i.action.kind = action_kind_of_word(kind).value_or(ActionKind::move);
  i.action.session_id = r.text();
  i.undoing = r.optional_integer();
  i.action.src = r.text();
  i.item = r.text();
  i.folder = r.text();
  i.device = r.integer();
  i.inode = r.integer();
  i.action.category = r.text();
  i.action.size = r.integer();
  for (const auto& dir : parse_string_list(r.text())) i.action.created_dirs.emplace_back(dir);
  i.action.note = r.optional_text();
  i.one = r.integer() != 0;
  i.proposal_id = r.optional_text();
  i.item_size = r.integer();
  i.modified = r.integer();
  i.at = r.integer();
  return i;
}

}  // namespace

Result<int64_t> record_file_intent(const Database& db, const FileIntent& i) {
  const std::string kind = i.undoing ? kUndoWord : action_kind_word(i.action.kind);
  auto inserted = db.execute(
      "INSERT INTO file_intents (kind, session_id, action_id, src, item, folder, device, inode, category, size,\n"
      "                          created_dirs, note, one, proposal_id, item_size, modified, at)\n"
      "     VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)",
      kind, i.action.session_id, i.undoing, i.action.src, i.item, i.folder, i.device, i.inode, i.action.category,
      i.action.size, path_list_to_json(i.action.created_dirs), i.action.note, int64_t{i.one}, i.proposal_id,
      i.item_size, i.modified, static_cast<int64_t>(std::time(nullptr)));
  if (!inserted) return inserted.error();
  return db.last_insert_rowid();
}

Status set_file_intent_identity(const Database& db, int64_t id, int64_t device, int64_t inode) {
  auto updated = db.execute("UPDATE file_intents SET device = ?2, inode = ?3 WHERE id = ?1", id, device, inode);
  if (!updated) return updated.error();
  return {};
}

Status drop_file_intent(const Database& db, int64_t id) {
  auto deleted = db.execute("DELETE FROM file_intents WHERE id = ?1", id);
  if (!deleted) return deleted.error();
  return {};
}

Result<int64_t> complete_file_intent(const Database& db, int64_t id, const NewAction& done, const Clock& clock) {
  int64_t action_id = 0;
  auto recorded = db.transaction([&]() -> Status {
    auto action = record_action(db, done, clock);
    if (!action) return action.error();
    action_id = *action;
    return drop_file_intent(db, id);
  });
  if (!recorded) return recorded.error();
  return action_id;
}

bool identify_item(FileIntent& intent) {
  struct stat info {};
  if (::lstat(intent.item.c_str(), &info) != 0) return false;
  intent.device = static_cast<int64_t>(info.st_dev);
  intent.inode = static_cast<int64_t>(info.st_ino);
  if (S_ISREG(info.st_mode)) {
    intent.item_size = static_cast<int64_t>(info.st_size);
    intent.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  }
  return true;
}

Result<std::vector<FileIntent>> list_file_intents(const Database& db) {
  std::vector<FileIntent> intents;
  auto read = db.for_each_row(
      "SELECT id, kind, session_id, action_id, src, item, folder, device, inode, category, size, created_dirs, note, one,\n"
      "       proposal_id, item_size, modified, at\n"
      "  FROM file_intents ORDER BY id",
      [&](const Statement& row) { intents.push_back(intent_from_row(row)); });
  if (!read) return read.error();
  return intents;
}

}  // namespace quorvel
