/*
 * Runs one disk scan from start to finish: claims the process-wide running flag, walks the home
 * folder, feeds the walk's tree and candidates to the finding rules and fills the report. A scan
 * that was not cancelled replaces the kept one; a failed walk or a cancel leaves the earlier one
 * in place.
 */
#include "space/disk_scan.h"

#include <algorithm>
#include <chrono>

#include "platform/threads/clear_on_exit.h"
#include "space/finding_rules.h"
#include "space/storage_scan_flags.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

std::vector<std::string> sorted_labels(std::vector<std::string> labels) {
  // Sorting comes before unique, which drops only neighbours: "b", "", "a", "b" becomes "a", "b".
  std::erase(labels, std::string());
  std::sort(labels.begin(), labels.end());
  labels.erase(std::unique(labels.begin(), labels.end()), labels.end());
  return labels;
}

}  // namespace

Result<StorageReport> scan_home_storage(const DiskScanRequest& request) {
  if (storage_scan_running().exchange(true)) return fail("Quorvel is already measuring your disk.");
  // Made only after the claim succeeds, so a refused call cannot clear the running scan's flag.
  const ClearOnExit running(storage_scan_running());
  storage_scan_cancel().store(false);
  storage_progress().reset();
  const auto started = std::chrono::steady_clock::now();

  auto walked = walk_home(request.places, storage_scan_cancel(), storage_progress());
  if (!walked) return walked.error();
  StorageReport report;
  report.finished_at = request.clock.now_unix();
  auto lists = run_finding_rules(walked->tree, request.places.home, walked->developer_folders,
                                 std::move(walked->large_files), request.places.thresholds, report.finished_at);
  report.findings = std::move(lists.findings);
  report.big_files = std::move(lists.big_files);
  report.not_measured = sorted_labels(std::move(walked->skipped_labels));
  report.home = utf8::lossy(request.places.home.native());
  report.home_bytes = walked->tree.bytes;
  report.files = walked->tree.items;
  report.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  // Read after the rules, so a cancel that arrives while they run also counts.
  report.cancelled = storage_scan_cancel().load();
  if (!report.cancelled) {
    auto kept = request.kept.lock();
    // The report is copied because it is also returned; the tree is moved last, after its totals
    // were read.
    kept.scan = StoredScan{report, std::move(walked->tree), request.places.home};
  }
  return report;
}

}  // namespace quorvel
