// The folder watcher: records every file created or changed directly inside a watched folder, with
// the monotonic instant of its latest event, in AppState's pending changes for the background loop.
// It never reads files or the database. Started at set-up and again whenever the watched folders
// change; takes the settings lock for its copy, then the watcher slot's lock for the swap.
#pragma once

#include "app/app_state.h"
#include "platform/clock.h"
#include "platform/watch_backend.h"

namespace quorvel {

// Records a create or modify event (uptime in milliseconds); every other kind is ignored.
void record_watch_event(PendingChanges& pending, const WatchEvent& event, const Clock& clock);

// Watches the settings' `watched` folders, texts as stored, and replaces the running watcher
// (the new one starts before the old one stops). Folders that cannot be watched are skipped.
void start_folder_watcher(AppState& state, WatchBackend& backend, const Clock& clock);

}  // namespace quorvel
