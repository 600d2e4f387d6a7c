// Bodies of the interface's two history commands; the command layer turns an error into its text.
// Each takes only the database lock (never the settings lock) for its query.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "engine/ledger/history.h"

namespace quorvel {

// The actions of one session, oldest first.
Result<std::vector<HistoryAction>> session_actions(AppState& state, const std::string& id);

// The newest sessions that hold actions; at most limit, 100 when none is given.
Result<std::vector<SessionSummary>> list_sessions(AppState& state, std::optional<int64_t> limit);

}  // namespace quorvel
