// What start-up plugs into the core's service hooks for watching folders: the inotify watcher over
// the saved folders, and the background loop thread's body with the real organise batch. main.cpp
// hands these to set-up; both use the handle's clock.
#pragma once

#include "ai/model_client.h"
#include "app/app_handle.h"

namespace quorvel {

// (Re)starts the folder watcher over the settings' watched folders.
void start_watching_folders(AppHandle& app);

// The background loop thread's body; never returns. The AI hints after full passes ask `model`.
void run_service_loop(AppHandle& app, ModelClient& model);

}  // namespace quorvel
