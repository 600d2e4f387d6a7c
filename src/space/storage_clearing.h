// clear_storage_items: the body of storage_clear. Moves findings of the kept scan to the Trash one
// by one, each only after the checks that it is still what the scan saw and touches nothing the
// user keeps; every move is journalled before it happens (settled at start-up after a kill) and
// recorded in a "trash" session so the History can put it back, and the kept scan is trimmed. Takes the settings copy, then the database lock, then the kept scan's lock,
// all released before it returns (the caller sends "quorvel://updated").
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "app/name_reason.h"
#include "platform/result.h"
#include "platform/clock.h"
#include "platform/trash.h"
#include "space/storage_report.h"

namespace quorvel {

struct TrashOutcome {
  std::optional<std::string> session_id;
  uint64_t done = 0;
  uint64_t bytes = 0;
  std::vector<NameReason> failed;
};

// {sessionId, done, bytes, failed: [{name, reason}]}.
nlohmann::ordered_json trash_outcome_json(const TrashOutcome& outcome);

// What clearing works with besides the application state.
struct ClearingSeams {
  KeptScan& kept;
  const Trash& trash;
  const Clock& clock;
  std::filesystem::path home;  // where "~" in the settings points
};

// Fails when moving to the Trash is turned off, when no scan is kept, or with the database's
// message when the session cannot be made or labelled; single refusals go into `failed`.
Result<TrashOutcome> clear_storage_items(AppState& state, const ClearingSeams& seams, const std::vector<std::string>& paths);

}  // namespace quorvel
