// Organising files handed to the application from outside (`--organize` paths, also from a second
// launch): one organise run over exactly those items, then the main window, the log, the notices
// and the interface hear how it went; items the place rule refuses are left alone and reported.
// Runs on a thread of its own per hand-over.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/app_handle.h"

namespace quorvel {

// The items a hand-over organises: a folder's visible entries, or the path itself; hidden names dropped.
std::vector<std::filesystem::path> hand_over_targets(const std::vector<std::string>& paths);

void organize_handed_over_paths(AppHandle& app, std::vector<std::string> paths);

}  // namespace quorvel
