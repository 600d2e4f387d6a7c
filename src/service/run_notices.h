// What follows an organise run: the notice about the files it moved, the notice about copies
// the user already has, and the event that carries the summary to the interface.
#pragma once

#include <string_view>
#include <vector>

#include "app/app_handle.h"
#include "app/db/sqlite.h"
#include "engine/run/run_summary.h"

namespace quorvel {

// Posts "Moved …" / "Organized N files" for the session's actions not undone; nothing when none.
// The caller holds the database lock.
void notify_session_moves(AppHandle& app, const Database& db, std::string_view session_id);

// Posts "You already have …" for the copies newly held back; nothing for an empty list.
void notify_already_have_copies(AppHandle& app, const std::vector<AlreadyHaveEntry>& entries);

// Sends the summary as the payload of the event; a failure to send is ignored.
void emit_run_summary_event(std::string_view event, const RunSummary& summary);

}  // namespace quorvel
