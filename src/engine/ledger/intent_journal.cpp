/*
 * Turns file intents into rows of file_intents and back, and turns a finished intent into a
 * recorded action. The row id answered by record_file_intent is what the later identity update and
 * the removal go by. On reading, the stored kind word decides whether a row becomes an undo or an
 * action of some kind. The INSERT, the SELECT and the row reader each spell out the columns, so a
 * new column has to be added to all three.
 */
#include "engine/ledger/intent_journal.h"

#include <ctime>

#include "app/db/row_reader.h"
#include "app/log/app_log.h"
#include "engine/ledger/action_kinds.h"
#include "engine/store/string_list_json.h"

namespace quorvel {
namespace {

// The stored kind of an undo; every other intent stores its action's kind.
constexpr const char* kUndoWord = "undo";

// The branch is chosen at compile time because action_kind_word takes an action kind and an UndoOf
// has none to give.
std::string stored_kind(const FileIntent& intent) {
  return std::visit([](const auto& operation) -> std::string {
    if constexpr (std::is_same_v<std::decay_t<decltype(operation)>, UndoOf>) {
      return kUndoWord;
    } else {
      return action_kind_word(operation);
    }
  }, operation_of(intent));
}

// The intent of a row of list_file_intents' columns; none when its kind is not one this version knows.
std::optional<FileIntent> intent_from_row(const Statement& row) {
  // Each read takes the next column, so the order here must match the SELECT in list_file_intents.
  // Swapping two of the same type, such as device and inode, would still compile.
  RowReader r(row);
  FileIntent i;
  i.id = r.integer();
  const std::string kind = r.text();
  i.action.session_id = r.text();
  const std::optional<int64_t> undone_action = r.optional_integer();
  i.action.src = r.text();
  i.item = r.text();
  i.folder = r.text();
  i.device = r.integer();
  i.inode = r.integer();
  i.action.category = r.text();
  i.action.size = r.integer();
  for (const auto& dir : parse_string_list(r.text())) i.action.created_dirs.emplace_back(dir);
  i.action.note = r.optional_text();
  const bool one = r.integer() != 0;
  i.proposal_id = r.optional_text();
  i.item_size = r.integer();
  i.modified = r.integer();
  i.at = r.integer();
  // Decided only after all columns are read, since an undo also needs action_id and one from
  // further along the row. A NULL action_id in an undo row becomes 0.
  if (kind == kUndoWord) {
    i.undoing = UndoOf{undone_action.value_or(0), one};
  } else if (auto action = action_kind_of_word(kind)) {
    i.action.kind = *action;
  } else {
    return std::nullopt;
  }
  // The expected item and the action's dst have no column, so an intent read back comes without
  // them.
  return i;
}

}  // namespace

IntentOperation operation_of(const FileIntent& intent) {
  // Checked first because action.kind holds some value even in an undo, where it means nothing.
  if (intent.undoing) return *intent.undoing;
  return intent.action.kind;
}

bool identified_before_acting(const FileIntent& intent) {
  return intent.undoing || intent_identity(intent.action.kind) == IntentIdentity::before_acting;
}

Result<int64_t> record_file_intent(const Database& db, const FileIntent& i) {
  // Stored as NULL for anything but an undo, so 0 is not mistaken for an action's id.
  const std::optional<int64_t> undone_action = i.undoing ? std::optional(i.undoing->action_id) : std::nullopt;
  const bool one = i.undoing && i.undoing->one;
  // The values bind to ?1 to ?17 by position. The intent's own id is not among them: the database
  // assigns it.
  auto inserted = db.execute(
      "INSERT INTO file_intents (kind, session_id, action_id, src, item, folder, device, inode, category, size,\n"
      "                          created_dirs, note, one, proposal_id, item_size, modified, at)\n"
      "     VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17)",
      stored_kind(i), i.action.session_id, undone_action, i.action.src, i.item, i.folder, i.device, i.inode,
      i.action.category, i.action.size, path_list_to_json(i.action.created_dirs), i.action.note, int64_t{one},
      i.proposal_id, i.item_size, i.modified, static_cast<int64_t>(std::time(nullptr)));
  if (!inserted) return inserted.error();
  // This is the connection's latest insert, so no other insert may come between; the lock the
  // caller holds keeps other threads out.
  return db.last_insert_rowid();
}

Status set_file_intent_identity(const Database& db, int64_t id, int64_t device, int64_t inode) {
  // Size and modification time keep their stored values. An id without a row changes nothing and
  // is not an error.
  auto updated = db.execute("UPDATE file_intents SET device = ?2, inode = ?3 WHERE id = ?1", id, device, inode);
  if (!updated) return updated.error();
  return {};
}

Status drop_file_intent(const Database& db, int64_t id) {
  auto deleted = db.execute("DELETE FROM file_intents WHERE id = ?1", id);
  if (!deleted) return deleted.error();
  return {};
}

Status record_intent_action(const Database& db, const FileIntent& intent, const std::filesystem::path& place,
                            const Clock& clock) {
  // Works on a copy, so the intent stays as it was. The journal row stays too: the caller drops it
  // in the same transaction.
  NewAction done = intent.action;
  done.dst = place.string();
  auto recorded = record_action(db, done, clock);
  if (!recorded) return recorded.error();
  return {};
}

bool identify_item(FileIntent& intent) {
  const std::optional<ItemIdentity> identity = identity_of(intent.item);
  // Leaves the intent untouched on failure; otherwise all four values come from a single reading.
  if (!identity) return false;
  intent.device = identity->device;
  intent.inode = identity->inode;
  intent.item_size = identity->size;
  intent.modified = identity->modified;
  return true;
}

Result<std::vector<FileIntent>> list_file_intents(const Database& db) {
  std::vector<FileIntent> intents;
  auto read = db.for_each_row(
      "SELECT id, kind, session_id, action_id, src, item, folder, device, inode, category, size, created_dirs, note, one,\n"
      "       proposal_id, item_size, modified, at\n"
      "  FROM file_intents ORDER BY id",
      [&](const Statement& row) {
        // A skipped row stays in the table, so it is logged again at each later listing.
        if (auto intent = intent_from_row(row)) {
          intents.push_back(std::move(*intent));
        } else {
          // Written by a newer version: left for it rather than settled as something it is not.
          write_app_log("interrupted operation " + std::to_string(row.integer(0)) +
                        " of an unknown kind left as it is: " + row.text(1));
        }
      });
  // A failed read gives up the intents gathered so far, so a caller cannot take a partial list for
  // the whole journal.
  if (!read) return read.error();
  return intents;
}

}  // namespace quorvel
