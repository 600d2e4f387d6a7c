// The command bodies this module holds, handed to the dispatcher while main.cpp wires the
// application (before any call arrives). The bodies keep the handle for the life of the process.
#pragma once

#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"

namespace quorvel {

void register_commands(Dispatcher& dispatcher, AppHandle& app);

}  // namespace quorvel
