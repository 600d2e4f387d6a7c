#include "service/hand_over.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/events/events.h"
#include "app/log/app_log.h"
#include "app/startup/window_events.h"
#include "engine/run/organize_run.h"
#include "service/run_notices.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

constexpr const char* kCouldNotOrganize = "Couldn't organize those files";

void report_outcome(AppHandle& app, const RunSummary& summary) {
  write_app_log(fmt::format("organize from menu: moved {}, review {}, left {}", summary.autoApplied, summary.review,
                            summary.untouched));
  if (summary.sessionId) {
    DbGuard db = app.state->lock_db();
    notify_session_moves(app, *db, *summary.sessionId);
  }
  notify_already_have_copies(app, summary.alreadyHave);
  emit_run_summary_event("quorvel://organized", summary);
}

}  // namespace

std::vector<std::filesystem::path> hand_over_targets(const std::vector<std::string>& paths) {
  std::vector<std::filesystem::path> targets;
  for (const auto& text : paths) {
    const std::filesystem::path path(text);
    std::error_code error;
    if (std::filesystem::is_directory(path, error)) {
      auto entries = list_folder_entries(path);
      targets.insert(targets.end(), entries.begin(), entries.end());
    } else {
      targets.push_back(path);
    }
  }
  std::erase_if(targets, [](const std::filesystem::path& p) { return p.filename().string().starts_with('.'); });
  return targets;
}

void organize_handed_over_paths(AppHandle& app, std::vector<std::string> paths) {
  AppState& state = *app.state;
  const Settings settings = state.current_settings();
  const auto targets = hand_over_targets(paths);
  write_app_log(fmt::format("organize from menu: {} item(s) → {} target(s)", paths.size(), targets.size()));
  Result<RunSummary> outcome = fail("");
  {
    DbGuard db = state.lock_db();
    // No known-folder cache: the handed-over files meet the folders as they are now.
    OrganizeRunOptions options{app.clock};
    options.paths = targets;
    options.may_apply = settings.onboarded;
    outcome = run_organize_pass(*db, settings, app.home, options);
  }
  show_main_window(app);
  if (outcome) {
    report_outcome(app, *outcome);
  } else {
    write_app_log(fmt::format("issue: {}: {}", kCouldNotOrganize, outcome.error().message));
    (void)emit_issue_event(kCouldNotOrganize, outcome.error().message);
  }
  emit_updated_event();
}

}  // namespace quorvel
