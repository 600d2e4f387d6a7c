// Carries out pending proposals as one recorded session: the organise run's automatic moves
// (session kind "auto") and the moves the user asks for (kind "review"). It is the only way a
// proposal becomes a move. The caller holds the database lock for the whole call; moves run one
// after the other on the caller's thread.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/db/sqlite.h"
#include "engine/ledger/ledger.h"
#include "platform/result.h"
#include "app/settings/settings.h"
#include "engine/apply/apply_outcome.h"
#include "engine/apply/move_gate.h"
#include "platform/clock.h"

namespace quorvel {

// The session a call records, and whether the user approved its proposals one by one.
struct SessionRequest {
  SessionKind kind;
  std::string label;
  Approval approval;
};

// Applies the proposals in the order of `ids`; ids that name no proposal, or one that is not
// pending, are passed over. Each first passes the move gate (move_gate.h); one it holds stays
// pending and is counted in `held`, and in a session approved item by item is also listed in
// `failed` with its reason. A refused or failed move marks its proposal failed and is listed in
// `failed`; an organised file already filed at its destination becomes a pending duplicate
// proposal instead. A database
// error ends the call (what was done so far stays recorded). A session left without actions is
// removed. The known-folder cache is emptied at the end. `home` expands "~" in the settings.
// An automatic session is the organise run's: the run already searched the indexed texts for each
// file's path when it recorded the proposal, and writes the moved files' full-text rows itself.
Result<ApplyOutcome> apply_proposals(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                     const std::vector<std::string>& ids, const SessionRequest& request,
                                     const Clock& clock);

}  // namespace quorvel
