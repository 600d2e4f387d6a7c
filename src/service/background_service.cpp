/*
 * Joins the folder watcher and the background loop to the real passes by wrapping each pass in a
 * callback over the app handle.
 */
#include "service/background_service.h"

#include "platform/watch_backend.h"
#include "service/background_jobs.h"
#include "service/background_loop.h"
#include "service/dates_pass.h"
#include "service/folder_watcher.h"
#include "service/notice_pass.h"
#include "service/organize_batch.h"

namespace quorvel {

void start_watching_folders(AppHandle& app) {
  // One backend serves every call, so a restart hands the watcher the same object.
  static InotifyWatchBackend backend;
  start_folder_watcher(*app.state, backend, app.clock);
}

void run_service_loop(AppHandle& app, ModelClient& model, RefreshOnChange& refreshes) {
  // The callbacks refer to this local, which stays valid because run_background_loop never
  // returns.
  BackgroundJobs background_jobs(model);
  LoopJobs jobs;
  jobs.organize_batch = [&app, &background_jobs](std::optional<std::vector<std::string>> paths) {
    run_organize_batch(app, app.clock, std::move(paths), background_jobs);
  };
  jobs.notice_pass = [&app] { run_notice_pass(app, app.clock); };
  jobs.dates_pass = [&app, &refreshes] { run_dates_pass(app, app.clock, refreshes); };
  run_background_loop(*app.state, app.clock, std::move(jobs));
}

}  // namespace quorvel
