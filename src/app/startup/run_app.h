// The run entry: builds the application (invoke key, single instance, dispatcher, bridge, shell),
// runs set-up when the shell's loop is ready, and serves until Quit. It never returns: the
// process ends with Quit's code (0, also for SIGINT and SIGTERM), 0 after handing a launch over
// to the running instance, or 101 when building or set-up fails.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/dispatcher/dispatcher.h"
#include "app/services.h"
#include "platform/bridge/embedded_asset.h"

namespace quorvel {

// What main.cpp plugs in from the modules above the core.
struct AppWiring {
  // Gives the dispatcher the bodies of the commands (dispatcher.set_body, see command_body.h).
  // The bodies keep the handle; its AppState is there once set-up has run, before any call.
  std::function<void(Dispatcher&, AppHandle&)> register_commands = [](Dispatcher&, AppHandle&) {};
  Services services;
  // The page the bridge serves (ui_assets() in the program).
  std::span<const EmbeddedAsset> assets = {};
};

[[noreturn]] void run_app(std::vector<std::string> args, AppWiring wiring);

}  // namespace quorvel
