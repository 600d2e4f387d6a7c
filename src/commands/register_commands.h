// The command bodies this module holds, handed to the dispatcher while main.cpp wires the
// application (before any call arrives). The bodies keep the handle, the local model client and
// the deadline refresh (one per process each, shared with the background loop) and the menu-bar
// panel's state for the life of the process.
#pragma once

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"
#include "lifeadmin/refresh/refresh_on_change.h"
#include "service/panel_state.h"

namespace quorvel {

void register_commands(Dispatcher& dispatcher, AppHandle& app, ModelClient& model, PanelState& panel,
                       RefreshOnChange& refreshes);

}  // namespace quorvel
