// What start-up plugs into the core's service hooks for watching folders: the inotify watcher over
// the saved folders, and the background loop thread's body with the real organise batch. main.cpp
// hands these to set-up, and the settings commands restart the watcher; both use the handle's clock.
#pragma once

#include "ai/model_client.h"
#include "app/app_handle.h"
#include "lifeadmin/refresh/refresh_on_change.h"

namespace quorvel {

// (Re)starts the folder watcher over the settings' watched folders.
void start_watching_folders(AppHandle& app);

// The background loop thread's body; never returns. The AI hints after full passes ask `model`;
// the dates passes run through `refreshes`, the one the `life_admin` command uses.
void run_service_loop(AppHandle& app, ModelClient& model, RefreshOnChange& refreshes);

}  // namespace quorvel
