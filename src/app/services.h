// Services: what the application core calls in the features above it (tray, notices, watcher,
// background loop, updates), as hooks that main.cpp fills in from those modules before start-up.
// Every hook starts as a placeholder that does nothing, so the core runs before they land.
// Set once before any thread starts; read from any thread afterwards.
#pragma once

#include <functional>

namespace quorvel {

struct Services {
  // Rebuilds the tray icon's menu, tooltip and title; errors are its own.
  std::function<void()> refresh_tray = [] {};
};

void set_services(Services services);
const Services& services();

}  // namespace quorvel
