// Keeps a proposal of an automatic session for the user's review when learning objects to its
// move: the blocker sentences go in front of its reasons and it stays pending. Called by applying
// with the database lock held; database errors come back unchanged. The search of indexed texts for
// the file's path is not repeated here: the organise run made it when it recorded the proposal, in
// the same hold of the lock, and nothing indexed changes between recording and applying.
#pragma once

#include "app/db/sqlite.h"
#include "platform/result.h"
#include "engine/store/proposal.h"

namespace quorvel {

// Answers true when the proposal is held back (its reasons updated, nothing moved). Blocker
// sentences already among its reasons are not added again; each new one goes to the front, so
// the last new blocker ends up first.
Result<bool> hold_for_review(const Database& db, const Proposal& proposal);

}  // namespace quorvel
