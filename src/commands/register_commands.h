// The command bodies this module holds, handed to the dispatcher while main.cpp wires the
// application (before any call arrives). The bodies keep the handle and the local model client
// (one per process, shared with the AI status probe) for the life of the process.
#pragma once

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"

namespace quorvel {

void register_commands(Dispatcher& dispatcher, AppHandle& app, ModelClient& model);

}  // namespace quorvel
