// Why each proposal waits for the user whatever its confidence (table `proposal_asking`): the
// asking reasons its plan, learning or the move gate gave it. The move gate decides by these,
// never by the sentences among the proposal's reasons. The caller holds the database lock.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "app/db/sqlite.h"
#include "engine/plan/asking_reason.h"
#include "platform/result.h"

namespace quorvel {

// Stores the proposal's asking reasons; none removes its row.
Status remember_asking(const Database& db, std::string_view proposal_id, const std::vector<AskingReason>& asking);

// The proposal's asking reasons; none for a proposal that asks nothing.
Result<std::vector<AskingReason>> proposal_asking(const Database& db, std::string_view proposal_id);

// Holds the proposal back: stores its reasons (the shown sentences) and its asking reasons.
Status hold_proposal(const Database& db, std::string_view proposal_id, const std::vector<std::string>& reasons,
                     const std::vector<AskingReason>& asking);

}  // namespace quorvel
