// The Disk space view's commands and the archive's move to the Trash. Bodies run on the blocking
// pool; each takes the locks its body names (database before kept scan) and sends its events after.
#include "commands/space_commands.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <stop_token>
#include <thread>
#include <utility>
#include <vector>

#include "app/events/events.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "space/archive_trash.h"
#include "space/disk_scan.h"
#include "space/folder_breakdown.h"
#include "space/storage_clearing.h"
#include "space/storage_overview.h"
#include "space/storage_progress.h"
#include "space/storage_scan_flags.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Sends the running scan's progress 150 ms after the start and then about every 300 ms. The scan
// stops it before it answers, so no progress follows the answer and a thread never reports on the
// next scan.
std::jthread progress_events() {
  return std::jthread([](std::stop_token stop) {
    std::mutex mutex;
    std::condition_variable_any wake;
    auto wait = 150ms;
    std::unique_lock lock(mutex);
    while (!wake.wait_for(lock, stop, wait, [&stop] { return stop.stop_requested(); })) {
      if (storage_scan_running().load()) (void)emit_event("quorvel://storage-progress", storage_progress().snapshot());
      wait = 300ms;
    }
  });
}

CommandResult storage_scan(AppHandle& app, const SpaceCommandSeams& seams) {
  const std::jthread progress = progress_events();
  const Settings settings = handle_state(app).current_settings();
  WalkPlaces places{app.home, expand_home_path(settings.archiveDir, app.home), xdg_data_home(app.home) / "Trash",
                    seams.thresholds, seams.listing_fails};
  auto report = scan_home_storage(DiskScanRequest{std::move(places), seams.clock, seams.kept});
  if (!report) return report.error();
  return storage_report_json(*report);
}

CommandResult storage_clear(AppHandle& app, const SpaceCommandSeams& seams, const std::vector<AbsolutePath>& paths) {
  auto outcome = clear_storage_items(handle_state(app), ClearingSeams{seams.kept, seams.trash, seams.clock, app.home},
                                     path_texts(paths));
  if (!outcome) return outcome.error();
  return trash_outcome_json(*outcome);
}

// Something moved but not everything: the page still hears that the archive changed. An archive
// folder stored before such folders were refused (the home, or one holding Documents) is never emptied.
CommandResult trash_archive(AppHandle& app, const SpaceCommandSeams& seams) {
  const Settings settings = handle_state(app).current_settings();
  if (auto refused = place_refusal({settings.archiveDir}, PlaceUse::archive, {app.home, settings.watched})) {
    return std::move(*refused);
  }
  auto outcome = [&] {
    DbGuard db = handle_state(app).lock_db();  // released before any event
    return trash_archive_contents(*db, settings, app.home, seams.trash);
  }();
  if (!outcome) return outcome.error();
  if (auto failure = archive_trash_failure_text(*outcome)) {
    if (outcome->moved > 0) emit_updated_event();
    return fail(std::move(*failure));
  }
  return nlohmann::ordered_json(outcome->moved);
}

}  // namespace

void register_space_commands(Dispatcher& dispatcher, AppHandle& app, SpaceCommandSeams& seams) {
  dispatcher.set_body("storage_scan", command_body([&app, &seams] { return storage_scan(app, seams); }));
  dispatcher.set_body("storage_overview", command_body([&app, &seams]() -> CommandResult {
                        return storage_overview(handle_state(app), seams.kept, app.home);
                      }));
  dispatcher.set_body("storage_folder", command_body({"path"}, [&seams](std::optional<AbsolutePath> path) -> CommandResult {
                        auto breakdown = folder_breakdown(seams.kept, path ? std::optional(path->text) : std::nullopt);
                        if (!breakdown) return breakdown.error();
                        return folder_breakdown_json(*breakdown);
                      }));
  dispatcher.set_body("storage_clear", command_body({"paths"}, [&app, &seams](std::vector<AbsolutePath> paths) {
                                         return storage_clear(app, seams, paths);
                                       }).emitting_updated());
  dispatcher.set_body("trash_archive",
                      command_body([&app, &seams] { return trash_archive(app, seams); }).emitting_updated());
}

// The process-wide kept scan; built once, on the first registration.
void register_space_commands(Dispatcher& dispatcher, AppHandle& app) {
  static KeptScan kept;
  static SpaceCommandSeams seams{kept, app.trash, app.clock, ScanThresholds{}, {}};
  register_space_commands(dispatcher, app, seams);
}

}  // namespace quorvel
