// scan_home_storage: the body of storage_scan. Measures the home folder, runs the finding rules
// and keeps the result (unless cancelled) for the folder view, the overview and the move to the
// Trash. One scan at a time through the process-wide running flag (app/storage_scan_flags.h);
// progress goes to storage_progress(). Runs on a blocking worker; takes only the kept scan's lock,
// briefly, at the end.
#pragma once

#include <filesystem>
#include <functional>

#include "platform/result.h"
#include "platform/clock.h"
#include "space/home_walk.h"
#include "space/storage_report.h"

namespace quorvel {

struct DiskScanRequest {
  WalkPlaces places;
  const Clock& clock;
  KeptScan& kept;
};

// "Quorvel is already measuring your disk." while another scan runs; the system's text when the
// home folder cannot be examined or the pool cannot be made.
Result<StorageReport> scan_home_storage(const DiskScanRequest& request);

}  // namespace quorvel
