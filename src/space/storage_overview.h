// storage_overview's body: the home volume's size and free space, the kept report, whether a scan
// runs, and what the application moved to the Trash that is still there. Holds the database lock
// and, inside it, the kept scan's lock; never fails.
#pragma once

#include <filesystem>

#include <nlohmann/json_fwd.hpp>

#include "app/app_state.h"
#include "space/storage_report.h"

namespace quorvel {

// {disk: {total, free} or null, report or null, running, inTrash: {items, bytes}}.
nlohmann::ordered_json storage_overview(AppState& state, KeptScan& kept, const std::filesystem::path& home);

}  // namespace quorvel
