// A later launch of Quorvel, handed over to the running instance: its arguments are logged; with
// --organize and paths those paths are organised on a thread of their own, otherwise the main
// window is shown. handle_second_launch runs on the main thread.
#pragma once

#include <string>
#include <vector>

#include "app/app_handle.h"
#include "platform/single_instance.h"

namespace quorvel {

void handle_second_launch(AppHandle& app, const std::vector<std::string>& args);

// Starts the thread that organises exactly these paths.
void hand_over_paths(AppHandle& app, std::vector<std::string> paths);

// What the single instance calls with a later launch's arguments: handle_second_launch, posted
// to the main thread.
SecondLaunchHandler second_launch_handler(AppHandle& app);

}  // namespace quorvel
