// The ledger of what the application did to the user's files: sessions (one batch of operations)
// and actions (one recorded operation) in tables `sessions` and `actions`, the intent journal
// beside them (engine/ledger/intent_journal.h) and the history read from them
// (engine/ledger/history.h). Every feature writes these tables through here only. Actions are
// append-only: nothing deletes one, and only its undo stamp ever changes. The caller holds the
// database lock; database errors come back unchanged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// Stored as "auto" (the organise run's own moves), "review" (moves the user asked for),
// "images" (outputs of the image tools), "trash" (moves to the Trash).
enum class SessionKind { automatic, review, images, trash };

// Stored as "move", "move_rename", "move_folder", "archive", "trash", "image_output".
enum class ActionKind { move, move_rename, move_folder, archive, trash, image_output };

// The stored words, which the interface is sent too; only the ledger reads and writes them.
const char* session_kind_word(SessionKind kind);
const char* action_kind_word(ActionKind kind);
// The kind stored as `word`; none for any other text.
std::optional<SessionKind> session_kind_of_word(std::string_view word);
std::optional<ActionKind> action_kind_of_word(std::string_view word);

// Every kind of action, in the order of the enumeration.
std::vector<ActionKind> all_action_kinds();

// The stored words of the kinds that pass `keep`, as an SQL list: ('move', 'archive').
std::string stored_action_kinds(bool (*keep)(ActionKind));

// What names an item across renames (device and inode) and, for a regular file, across a copy to
// another file system (size and modification time in nanoseconds; both 0 for anything else).
struct ItemIdentity {
  int64_t device = 0;
  int64_t inode = 0;
  int64_t size = 0;
  int64_t modified = 0;

  bool operator==(const ItemIdentity&) const = default;
};

// The identity of the entry at `item`, a link as itself; none when nothing is there.
std::optional<ItemIdentity> identity_of(const std::filesystem::path& item);

// One move to record; `at` is stamped by record_action.
struct NewAction {
  std::string session_id;
  std::optional<std::string> proposal_id;
  ActionKind kind = ActionKind::move;
  std::string src;  // where the item was
  std::string dst;  // where it is now
  std::string category;
  int64_t size = 0;
  std::vector<std::filesystem::path> created_dirs;  // outermost first
  std::optional<std::string> note;
};

// Inserts a session with a fresh UUID version 4 id, started now; answers the id.
Result<std::string> create_session(const Database& db, SessionKind kind, const std::string& label,
                                   const Clock& clock);

// The kind of session `session_id`; none when there is no such session.
Result<std::optional<SessionKind>> session_kind_of(const Database& db, const std::string& session_id);

// Gives the session its final label (a batch names what it did once it is over).
Status relabel_session(const Database& db, const std::string& session_id, const std::string& label);

// Removes the session when it holds no action; answers whether it was removed.
Result<bool> drop_session_if_empty(const Database& db, const std::string& session_id);

// Removes every session that holds no action (a run killed before it recorded anything).
Status drop_empty_sessions(const Database& db);

// Inserts the action stamped with now (created folders as a JSON array of path texts) and the
// identity of the item at its dst, which its undo asks for; answers its row id.
Result<int64_t> record_action(const Database& db, const NewAction& action, const Clock& clock);

// The identity the action recorded for its item; none for an action recorded without one (by an
// earlier version, or with no place known, as a move to the Trash may be).
Result<std::optional<ItemIdentity>> recorded_item_identity(const Database& db, int64_t action_id);

// Stamps the action undone now.
Status mark_action_reverted(const Database& db, int64_t action_id, const Clock& clock);

}  // namespace quorvel
