/*
 * Turns sessions and actions into rows and back through the caller's `Database`. Kinds are written
 * as fixed words looked up in two tables ordered like their enumerations. A batch first calls
 * create_session, then passes the id it gets to record_action for what it did; sessions left
 * without actions can be dropped afterwards. Each action also keeps the identity lstat reports for
 * its destination, so a later undo can ask for it by row id.
 */
#include "engine/ledger/ledger.h"

#include <sys/stat.h>

#include <array>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "engine/store/stored_words.h"
#include "engine/store/string_list_json.h"
#include "util/uuid.h"

namespace quorvel {
namespace {

// The position is the enumeration's value: SessionKind::automatic is 0 and so reads "auto". Rows
// hold these words, so changing one leaves existing rows with a text that no longer maps to a
// kind.
constexpr std::array<const char*, 4> kSessionWords = {"auto", "review", "images", "trash"};
constexpr std::array<const char*, 6> kActionWords = {"move", "move_rename", "move_folder", "archive", "trash", "image_output"};
// image_output is the last kind, value 5, so 5 + 1 must equal the six words.
static_assert(static_cast<size_t>(ActionKind::image_output) + 1 == kActionWords.size(), "a word for every kind");

}  // namespace

const char* session_kind_word(SessionKind kind) { return word_of(kSessionWords, kind); }

const char* action_kind_word(ActionKind kind) { return word_of(kActionWords, kind); }

std::optional<SessionKind> session_kind_of_word(std::string_view word) {
  return value_of_word<SessionKind>(kSessionWords, word);
}

std::optional<ActionKind> action_kind_of_word(std::string_view word) {
  return value_of_word<ActionKind>(kActionWords, word);
}

std::vector<ActionKind> all_action_kinds() {
  std::vector<ActionKind> kinds;
  for (size_t i = 0; i < kActionWords.size(); ++i) kinds.push_back(static_cast<ActionKind>(i));
  return kinds;
}

std::string stored_action_kinds(bool (*keep)(ActionKind)) {
  std::vector<std::string> quoted;
  for (ActionKind kind : all_action_kinds()) {
    // The words contain no quote character, so they can go into the SQL text unescaped. When
    // `keep` passes nothing the result is "()".
    if (keep(kind)) quoted.push_back(fmt::format("'{}'", action_kind_word(kind)));
  }
  return fmt::format("({})", fmt::join(quoted, ", "));
}

Result<std::string> create_session(const Database& db, SessionKind kind, const std::string& label, const Clock& clock) {
  std::string id = new_uuid_v4();
  auto inserted = db.execute("INSERT INTO sessions (id, kind, label, started_at) VALUES (?1, ?2, ?3, ?4)", id,
                             session_kind_word(kind), label, clock.now_unix());
  if (!inserted) return inserted.error();
  return id;
}

Result<std::optional<SessionKind>> session_kind_of(const Database& db, const std::string& session_id) {
  std::optional<SessionKind> kind;
  auto read = db.for_each_row("SELECT kind FROM sessions WHERE id = ?1", [&](const Statement& row) {
    // Not run when the id matches no row, so `kind` stays empty; a stored word outside the table
    // leaves it empty too.
    kind = session_kind_of_word(row.text(0));
  }, session_id);
  if (!read) return read.error();
  return kind;
}

Status relabel_session(const Database& db, const std::string& session_id, const std::string& label) {
  // An id that matches no session changes no row and still counts as success.
  auto updated = db.execute("UPDATE sessions SET label = ?2 WHERE id = ?1", session_id, label);
  if (!updated) return updated.error();
  return {};
}

Result<bool> drop_session_if_empty(const Database& db, const std::string& session_id) {
  // Test and removal are one statement, so no action can slip in between them. False means the
  // session still has actions or doesn't exist.
  auto removed = db.execute(
      "DELETE FROM sessions WHERE id = ?1 AND NOT EXISTS (SELECT 1 FROM actions WHERE session_id = ?1)", session_id);
  if (!removed) return removed.error();
  return *removed > 0;
}

// A session just created holds no action yet, so running this before its first record_action would
// remove it as well.
Status drop_empty_sessions(const Database& db) {
  auto removed =
      db.execute("DELETE FROM sessions WHERE NOT EXISTS (SELECT 1 FROM actions WHERE actions.session_id = sessions.id)");
  if (!removed) return removed.error();
  return {};
}

std::optional<ItemIdentity> identity_of(const std::filesystem::path& item) {
  struct stat info {};
  // Any lstat failure gives none, a folder that can't be searched as much as a missing entry.
  if (item.empty() || ::lstat(item.c_str(), &info) != 0) return std::nullopt;
  ItemIdentity identity{static_cast<int64_t>(info.st_dev), static_cast<int64_t>(info.st_ino)};
  if (S_ISREG(info.st_mode)) {
    identity.size = static_cast<int64_t>(info.st_size);
    // Widened before multiplying, so the product is computed in 64 bits: 2 s and 5 ns become
    // 2'000'000'005.
    identity.modified = static_cast<int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec;
  }
  return identity;
}

Result<int64_t> record_action(const Database& db, const NewAction& a, const Clock& clock) {
  // Read from the disk now, so the item must already be at `dst` when the action is recorded.
  const std::optional<ItemIdentity> item = identity_of(a.dst);
  // Without an identity all four columns become NULL together, which recorded_item_identity
  // recognises by item_device alone.
  const auto part = [&](int64_t ItemIdentity::*field) { return item ? std::optional((*item).*field) : std::nullopt; };
  auto inserted = db.execute(
      "INSERT INTO actions (session_id, proposal_id, kind, src, dst, category, size, created_dirs, at, note,\n"
      "                     item_device, item_inode, item_size, item_modified)\n"
      "         VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)",
      a.session_id, a.proposal_id, action_kind_word(a.kind), a.src, a.dst, a.category, a.size,
      path_list_to_json(a.created_dirs), clock.now_unix(), a.note, part(&ItemIdentity::device),
      part(&ItemIdentity::inode), part(&ItemIdentity::size), part(&ItemIdentity::modified));
  if (!inserted) return inserted.error();
  // The row id is the connection's latest insert, so no other insert may come between the two
  // calls.
  return db.last_insert_rowid();
}

Result<std::optional<ItemIdentity>> recorded_item_identity(const Database& db, int64_t action_id) {
  std::optional<ItemIdentity> identity;
  auto read = db.for_each_row(
      "SELECT item_device, item_inode, item_size, item_modified FROM actions WHERE id = ?1 AND item_device IS NOT NULL",
      [&](const Statement& row) {
        identity = ItemIdentity{row.integer(0), row.integer(1), row.integer(2), row.integer(3)};
      },
      action_id);
  if (!read) return read.error();
  return identity;
}

Status mark_action_reverted(const Database& db, int64_t action_id, const Clock& clock) {
  // A second call replaces the earlier stamp with the later time.
  auto updated = db.execute("UPDATE actions SET reverted_at = ?2 WHERE id = ?1", action_id, clock.now_unix());
  if (!updated) return updated.error();
  return {};
}

}  // namespace quorvel
