// Resuming organising from the tray or a notice. Settings fields reset at start-up (unreadable
// values that took their defaults, see app/settings/unreadable_settings.h) may have protected what
// the defaults do not, so until the user has saved Preferences, resuming opens Preferences at the
// first of those fields instead and organising stays paused. Called on the main thread; takes the
// database lock, then the settings lock, one after the other.
#pragma once

#include "app/app_handle.h"

namespace quorvel {

// Turns pausing off (a failed store is ignored: it is off in memory all the same) and answers
// true; or, while reset fields are told, shows Preferences at them and answers false.
bool resume_unless_settings_reset(AppHandle& app);

}  // namespace quorvel
