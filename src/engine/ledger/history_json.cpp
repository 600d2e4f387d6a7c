/*
 * Both commands hold the database lock in a local guard until the query's result is built, and
 * pass database errors on unchanged.
 */
#include "engine/ledger/history_json.h"

namespace quorvel {

Result<std::vector<HistoryAction>> session_actions(AppState& state, const std::string& id) {
  DbGuard db = state.lock_db();
  return list_session_actions(*db, id);
}

Result<std::vector<SessionSummary>> list_sessions(AppState& state, std::optional<int64_t> limit) {
  DbGuard db = state.lock_db();
  return query_session_summaries(*db, limit.value_or(100));
}

}  // namespace quorvel
