// The set-up step: run once on the main thread when the shell's event loop is ready and the main
// window exists. It creates the data folder, log, crash record and database, loads the settings,
// registers AppState, builds the tray and the panel window, and starts the background work, in
// that order; a failure of any of the first steps is answered as the error that stops start-up.
#pragma once

#include "app/app_handle.h"
#include "platform/result.h"

namespace quorvel {

Status set_up(AppHandle& app);

}  // namespace quorvel
