/*
 * Reads learned state from the database into plain structs, maps and lists, one query to a
 * function. Rows are gathered by callbacks into a local container, which is returned once the
 * whole read has succeeded, so an error doesn't come with partial results. Callers depend on some
 * of the orderings fixed in the SQL.
 */
#include "engine/learning/learning_queries.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/ledger/ledger.h"
#include "util/text/trimmed_pieces.h"

namespace quorvel {
namespace {

// The SQL must give key, dest and count in that order, one row per pair; a repeated pair would
// overwrite the earlier count, not add to it.
Result<std::map<KeyDest, int64_t>> count_by_pair(const Database& db, std::string_view sql) {
  std::map<KeyDest, int64_t> counts;
  auto done = db.for_each_row(sql, [&](const Statement& s) { counts[{s.text(0), s.text(1)}] = s.integer(2); });
  if (!done) return done.error();
  return counts;
}

Result<std::vector<std::string>> list_texts(const Database& db, std::string_view sql) {
  std::vector<std::string> texts;
  auto done = db.for_each_row(sql, [&](const Statement& s) { texts.push_back(s.text(0)); });
  if (!done) return done.error();
  return texts;
}

}  // namespace

nlohmann::ordered_json preference_to_json(const Preference& p) {
  return {{"id", p.id}, {"key", p.key}, {"dest", p.dest}, {"hits", p.hits}, {"updatedAt", p.updated_at},
          {"confirmed", p.confirmed}};
}

nlohmann::ordered_json rule_to_json(const Rule& r) {
  return {{"id", r.id}, {"text", r.text}, {"keyword", r.keyword}, {"dest", r.dest}, {"createdAt", r.created_at}};
}

Result<std::vector<Preference>> list_preferences(const Database& db) {
  std::vector<Preference> out;
  // The confirmed flag is for the exact key and destination, so a key can have both confirmed and
  // unconfirmed rows. Ties on hits go to the most recently updated.
  auto done = db.for_each_row(
      "SELECT p.id, p.key, p.dest, p.hits, p.updated_at, EXISTS(SELECT 1 FROM confirmed_destinations c WHERE "
      "c.key=p.key AND c.dest=p.dest) FROM preferences p ORDER BY p.hits DESC, p.updated_at DESC",
      [&](const Statement& s) {
        out.push_back({s.integer(0), s.text(1), s.text(2), s.integer(3), s.integer(4), s.integer(5) != 0});
      });
  if (!done) return done.error();
  return out;
}

Result<std::map<KeyDest, int64_t>> count_approvals_by_destination(const Database& db) {
  return count_by_pair(db, "SELECT key, dest, COUNT(*) FROM feedback WHERE kind = 'approve' GROUP BY key, dest");
}

Result<std::map<KeyDest, int64_t>> count_turn_downs_since_checkpoint(const Database& db) {
  // Ids stand in for time: with a checkpoint at 3, rows 4 and 5 count and row 3 doesn't. A pair
  // without a checkpoint falls back to 0, so its whole history counts.
  return count_by_pair(db,
                       "SELECT key, dest, COUNT(*) FROM feedback WHERE kind IN ('reject', 'undo_one', "
                       "'correct_away') AND id > COALESCE((SELECT feedback_id FROM learning_checkpoints c WHERE "
                       "c.key=feedback.key AND c.dest=feedback.dest),0) GROUP BY key, dest");
}

Result<std::vector<Rule>> list_rules(const Database& db) {
  std::vector<Rule> out;
  auto done = db.for_each_row("SELECT id, text, keyword, dest, created_at, kind FROM rules ORDER BY id",
                           [&](const Statement& s) {
                             out.push_back({s.integer(0), s.text(1), s.text(2), s.text(3), s.integer(4), s.text(5)});
                           });
  if (!done) return done.error();
  return out;
}

Result<std::vector<std::string>> list_habit_keys(const Database& db) {
  return list_texts(db, "SELECT key FROM habits ORDER BY created_at");
}

Result<std::vector<std::string>> list_never_keys(const Database& db) {
  return list_texts(db, "SELECT key FROM never ORDER BY created_at");
}

Result<std::vector<std::string>> list_moved_folders(const Database& db) {
  std::vector<std::string> out;
  const auto is_folder_move = [](ActionKind kind) { return kind == ActionKind::move_folder; };
  // The list for IN is derived from a predicate over ActionKind, so the stored spelling of the
  // kind isn't repeated here. A move with reverted_at set has been undone and is left out.
  auto done = db.for_each_row(fmt::format("SELECT dst FROM actions WHERE kind IN {} AND reverted_at IS NULL",
                                          stored_action_kinds(is_folder_move)),
                           [&](const Statement& s) {
                             if (!s.is_null(0)) out.push_back(s.text(0));
                           });
  if (!done) return done.error();
  return out;
}

Result<std::map<std::string, AiHint>> load_ai_hints(const Database& db) {
  std::map<std::string, AiHint> out;
  // Hints with a NULL folder are left out along with the empty ones, because in SQL NULL != ''
  // isn't true.
  auto done = db.for_each_row("SELECT path, folder, what, high FROM ai_hints WHERE folder != ''",
                           [&](const Statement& s) { out[s.text(0)] = {s.text(1), s.text(2), s.integer(3) != 0}; });
  if (!done) return done.error();
  return out;
}

Result<std::vector<std::pair<std::string, std::string>>> list_company_folders(const Database& db) {
  std::vector<std::pair<std::string, std::string>> out;
  // NOCASE folds ASCII letters alone; load_company_context keeps this order among rows whose keys
  // have equal length.
  auto done = db.for_each_row("SELECT name, path FROM companies ORDER BY name COLLATE NOCASE",
                           [&](const Statement& s) { out.emplace_back(s.text(0), s.text(1)); });
  if (!done) return done.error();
  return out;
}

Result<std::map<std::string, std::vector<std::string>>> load_company_aliases(const Database& db) {
  std::map<std::string, std::vector<std::string>> out;
  auto done =
      db.for_each_row("SELECT name, aliases FROM companies WHERE aliases IS NOT NULL AND aliases != ''",
                   [&](const Statement& s) {
                     const std::string text = s.text(1);
                     PieceSplitter pieces(text, '\n');
                     // The entry is made before the pieces are read, so a text of blank lines
                     // gives an empty list; rows with the same name share one list.
                     auto& aliases = out[s.text(0)];
                     while (auto piece = next_trimmed_piece(pieces)) aliases.emplace_back(*piece);
                   });
  if (!done) return done.error();
  return out;
}

Result<std::string> moves_stamp(const Database& db) {
  std::string stamp;
  // COUNT(reverted_at) skips NULLs: with newest id 12 and three undone actions the stamp is
  // "12:3", and one more undo makes it "12:4" though the id stays. An empty table gives "0:0".
  auto read = db.for_each_row("SELECT COALESCE(MAX(id), 0) || ':' || COUNT(reverted_at) FROM actions",
                              [&](const Statement& s) { stamp = s.text(0); });
  if (!read) return read.error();
  return stamp;
}

}  // namespace quorvel
