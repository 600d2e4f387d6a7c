// The disk-space commands with the pieces they work with passed in, so tests can give them a kept
// scan, a trash and a slow or failing walk of their own; register_space_commands (command_groups.h)
// passes the process-wide ones. The seams must outlive the dispatcher.
#pragma once

#include <filesystem>
#include <functional>

#include "app/app_handle.h"
#include "app/dispatcher/dispatcher.h"
#include "platform/clock.h"
#include "platform/trash.h"
#include "space/scan_thresholds.h"
#include "space/storage_report.h"

namespace quorvel {

struct SpaceCommandSeams {
  KeptScan& kept;
  const Trash& trash;
  const Clock& clock;
  ScanThresholds thresholds;
  std::function<bool(const std::filesystem::path&)> listing_fails;  // tests only
};

// storage_scan, storage_overview, storage_folder, storage_clear, trash_archive.
void register_space_commands(Dispatcher& dispatcher, AppHandle& app, SpaceCommandSeams& seams);

}  // namespace quorvel
