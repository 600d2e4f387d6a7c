// The windows' life after start-up: closing a window only hides it (closing the main window also
// gives an onboarded user, once per database, a notice that Quorvel keeps working), and the
// ways the main window comes back. Runs on the main thread; takes the settings snapshot before
// the database lock.
#pragma once

#include <string>

#include "app/app_handle.h"

namespace quorvel {

void handle_window_event(AppHandle& app, const std::string& label, WindowEvent event);

// Dock icon visible, then the main window shown, unminimised and focused; failures are ignored.
void show_main_window(AppHandle& app);

// Hides the panel window when it exists; a failure is ignored.
void hide_panel(AppHandle& app);

// The Dock icon has no counterpart here: nothing to do.
void set_dock_visible(AppHandle& app, bool visible);

}  // namespace quorvel
