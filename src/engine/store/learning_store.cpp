/*
 * Writes the learning tables with single SQL statements, leaving counting and duplicate handling
 * to SQLite's conflict clauses instead of reading rows first. Preferences are keyed by key and
 * destination together, while a confirmation is kept per key, so one key can have many preferences
 * but one confirmed destination. confirm_destination is the one write here that wraps its steps in
 * a transaction.
 */
#include "engine/store/learning_store.h"

#include "app/db/query.h"

namespace quorvel {

// An update that matches no row still succeeds, so an OK status does not prove that the preference
// exists.
Status bump_preference_hits(const Database& db, std::string_view key, std::string_view dest, const Clock& clock) {
  return run_statement(db, "UPDATE preferences SET hits = hits + 1, updated_at = ?3 WHERE key = ?1 AND dest = ?2", key,
                       dest, clock.now_unix());
}

// The conflict clause does the counting: the first correction inserts 1 hit, the second finds the
// pair and makes it 2.
Status count_corrected_destination(const Database& db, std::string_view key, std::string_view dest,
                                   const Clock& clock) {
  return run_statement(
      db,
      "INSERT INTO preferences (key, dest, hits, updated_at) VALUES (?1, ?2, 1, ?3) ON CONFLICT(key, dest) DO "
      "UPDATE SET hits = hits + 1, updated_at = excluded.updated_at",
      key, dest, clock.now_unix());
}

Status drop_confirmed_destination(const Database& db, std::string_view key) {
  return run_statement(db, "DELETE FROM confirmed_destinations WHERE key=?1", key);
}

// The confirmation goes first, while the preference row still names its key and destination.
Status delete_preference(const Database& db, int64_t id) {
  // Key and destination are compared as a pair, so a confirmation of the same key for another
  // destination stays.
  if (auto unconfirmed = run_statement(
          db, "DELETE FROM confirmed_destinations WHERE (key,dest) IN (SELECT key,dest FROM preferences WHERE id=?1)",
          id);
      !unconfirmed) {
    return unconfirmed;
  }
  return run_statement(db, "DELETE FROM preferences WHERE id = ?1", id);
}

Status confirm_destination(const Database& db, const std::string& key, const std::string& dest, int64_t now) {
  return db.transaction([&]() -> Status {
    if (auto confirmed =
            run_statement(db,
                          "INSERT INTO confirmed_destinations(key,dest) VALUES (?1,?2) ON CONFLICT(key) DO "
                          "UPDATE SET dest=excluded.dest",
                          key, dest);
        !confirmed) {
      return confirmed;
    }
    // MAX lifts a weak preference without lowering a strong one: 1 hit becomes 3, and 5 stay 5.
    if (auto counted = run_statement(db,
                                     "INSERT INTO preferences(key,dest,hits,updated_at) VALUES (?1,?2,3,?3) ON "
                                     "CONFLICT(key,dest) DO UPDATE SET hits=MAX(hits,3),updated_at=excluded.updated_at",
                                     key, dest, now);
        !counted) {
      return counted;
    }
    // With no feedback rows MAX(id) is NULL, and COALESCE turns it into 0 for the checkpoint.
    // Confirming again moves the checkpoint up to the newest row.
    return run_statement(db,
                         "INSERT INTO learning_checkpoints(key,dest,feedback_id) VALUES (?1,?2,(SELECT "
                         "COALESCE(MAX(id),0) FROM feedback)) ON CONFLICT(key,dest) DO UPDATE SET "
                         "feedback_id=excluded.feedback_id",
                         key, dest);
  });
}

Status dismiss_pattern(const Database& db, const std::string& key, const std::string& dest) {
  return run_statement(db, "INSERT OR IGNORE INTO pattern_dismissed (key, dest) VALUES (?1, ?2)", key, dest);
}

Status set_never_key(const Database& db, const std::string& key, bool on, int64_t now) {
  // Taking a key off does not bring back the habit that putting it on removed.
  if (!on) return run_statement(db, "DELETE FROM never WHERE key = ?1", key);
  // The never row goes in first, so if that fails the habit is still there.
  if (auto added = run_statement(db, "INSERT OR IGNORE INTO never (key, created_at) VALUES (?1, ?2)", key, now);
      !added) {
    return added;
  }
  return run_statement(db, "DELETE FROM habits WHERE key = ?1", key);
}

Status set_habit_key(const Database& db, const std::string& key, bool on, int64_t now) {
  return on ? run_statement(db, "INSERT OR IGNORE INTO habits (key, created_at) VALUES (?1, ?2)", key, now)
            : run_statement(db, "DELETE FROM habits WHERE key = ?1", key);
}

Status delete_rule(const Database& db, int64_t id) { return run_statement(db, "DELETE FROM rules WHERE id = ?1", id); }

// The rules table is not in the batch, so the user's rules survive. Checkpoints go before the
// feedback whose ids they hold, and confirmations before preferences.
Status forget_learning(const Database& db) {
  return db.exec(
      "DELETE FROM learning_examples; DELETE FROM learning_checkpoints; DELETE FROM confirmed_destinations; "
      "DELETE FROM preferences; DELETE FROM feedback; DELETE FROM habits; DELETE FROM never; "
      "DELETE FROM pattern_dismissed;");
}

}  // namespace quorvel
