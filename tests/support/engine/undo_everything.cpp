/*
 * Collects the ids of the sessions that still have unreverted actions, then undoes them one by one
 * in that order.
 */
#include "support/engine/undo_everything.h"

#include <string>
#include <vector>

namespace quorvel::testing {

Status undo_every_session(const Database& db, const UndoSeams& seams) {
  std::vector<std::string> sessions;
  // The list is complete before the first undo starts. A session whose last action is 9 comes
  // before one whose last is 7.
  auto listed = db.for_each_row(
      "SELECT session_id FROM actions WHERE reverted_at IS NULL GROUP BY session_id ORDER BY MAX(id) DESC",
      [&](const Statement& row) { sessions.push_back(row.text(0)); });
  if (!listed) return listed;
  for (const auto& session : sessions) {
    if (auto undone = undo_history_session(db, session, seams); !undone) return undone.error();
  }
  return {};
}

}  // namespace quorvel::testing
