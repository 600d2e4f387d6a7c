// The application's configuration: its bundle identifier (which names the data folder,
// com.quorvel.app) and the windows the shell creates before set-up runs (the main window),
// plus the panel window that set-up creates itself.
#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace quorvel {

struct AppConfig {
  std::string bundle_identifier;
  std::vector<WindowConfig> windows;
};

AppConfig build_app_config();

// The menu-bar panel: small, undecorated, transparent, on top, hidden at creation.
WindowConfig panel_window_config();

}  // namespace quorvel
