/*
 * Runs one organise pass, reports its result, then recognises and announces companies, starts the
 * background jobs after a full pass and refreshes the tray last. The database lock is taken in
 * short scopes and let go between these steps, because several of them take it themselves. The
 * batch works from one settings copy made at its start, but the failed-moves notice reads the
 * settings afresh.
 */
#include "service/organize_batch.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/db/markers.h"
#include "app/log/app_log.h"
#include "engine/run/organize_run.h"
#include "entities/entity/own_name_keys.h"
#include "service/company_recognition.h"
#include "service/notices.h"
#include "service/run_notices.h"
#include "service/tray_menu.h"

namespace quorvel {
namespace {

constexpr int64_t kFailedNoticeSeconds = 86'400;
constexpr const char* kFailedNoticeMarker = "failed_notice_last";

// Lets the caller add its own single stop: "The disk is full..." becomes "The disk is full", then
// "The disk is full. Click to see it."
std::string without_trailing_stops(std::string text) {
  while (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

void report_run(AppHandle& app, const Settings& settings, const RunSummary& summary, const Clock& clock) {
  AppState& state = *app.state;
  (void)state.update_settings([&](Settings& s) { s.lastScan = clock.now_unix(); });
  if (settings.notifyMoves) {
    if (summary.sessionId) {
      // Held for this block only: take_failed_moves_notice below takes the lock itself.
      DbGuard db = state.lock_db();
      notify_session_moves(app, *db, *summary.sessionId);
    }
    notify_already_have_copies(app, summary.alreadyHave);
  }
  // Stands outside the notifyMoves check above because the function checks the current setting
  // itself. A notice taken here has used up the day's slot, so it must be sent.
  if (auto notice = take_failed_moves_notice(state, summary.moveFailures, clock)) {
    write_app_log("nudge: " + notice->title);
    send_notice(app, notice->title, notice->body, NoticeAction::Navigate{"home"});
  }
  // A run that changed nothing the interface shows sends no event, though lastScan has moved on.
  if (summary.proposals > 0 || summary.autoApplied > 0 || !summary.alreadyHave.empty() || !summary.moveFailures.empty()) {
    emit_run_summary_event("quorvel://updated", summary);
  }
}

// Whether or not the run succeeded; a failure announces no company of this batch.
std::vector<RecognisedCompany> recognise_batch_companies(AppHandle& app, const Settings& settings, const Clock& clock) {
  if (!settings.autoInstitutions) return {};
  // Worked out before the lock is taken, so the database isn't held meanwhile.
  const std::vector<std::string> own_keys = own_name_keys(app.account, app.home);
  DbGuard db = app.state->lock_db();
  auto companies = recognise_companies(*db, settings, app.home, own_keys, clock);
  if (!companies) return {};
  return std::move(*companies);
}

}  // namespace

// Needs at least one failure, as it reads the first. With several, the title counts them all and
// the body names just the first.
BatchNotice failed_moves_notice(const std::vector<NameReason>& failures) {
  const NameReason& first = failures.front();
  if (failures.size() == 1) {
    return {fmt::format("Couldn't move “{}”", first.name),
            fmt::format("{}. Click to see it.", without_trailing_stops(first.reason))};
  }
  return {fmt::format("Couldn't move {} files", failures.size()),
          fmt::format("“{}”: {}. Click to see them all.", first.name, without_trailing_stops(first.reason))};
}

std::optional<BatchNotice> take_failed_moves_notice(AppState& state, const std::vector<NameReason>& failures,
                                                    const Clock& clock) {
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  const int64_t now = clock.now_unix();
  // A run without failures, or with move notices off, returns before the stamp and so doesn't use
  // up the day. After a notice at 1,000 the next may go out at 87,400.
  if (failures.empty() || !settings.notifyMoves || now - settings_integer(*db, kFailedNoticeMarker) < kFailedNoticeSeconds) {
    return std::nullopt;
  }
  (void)save_setting_value(*db, kFailedNoticeMarker, std::to_string(now));
  return failed_moves_notice(failures);
}

void run_organize_batch(AppHandle& app, const Clock& clock, std::optional<std::vector<std::string>> paths,
                        BackgroundJobs& jobs) {
  // An empty list still counts as given paths; only nullopt makes a full pass.
  const bool full_pass = !paths;
  AppState& state = *app.state;
  const Settings settings = state.current_settings();
  OrganizeRunOptions options{clock};
  if (paths) options.paths = std::vector<std::filesystem::path>(paths->begin(), paths->end());
  options.may_apply = true;
  // A placeholder, so that the result outlives the lock's scope; it is replaced before it is read.
  Result<RunSummary> run = fail("");
  {
    DbGuard db = state.lock_db();
    run = run_organize_pass(*db, settings, app.home, options);
  }
  // A failed run leaves lastScan alone and sends no notice or event, but the steps below still go
  // ahead.
  if (run) report_run(app, settings, *run, clock);
  announce_companies(app, settings, recognise_batch_companies(app, settings, clock));
  if (full_pass) start_background_jobs(app, clock, jobs);
  refresh_tray(app);
}

}  // namespace quorvel
