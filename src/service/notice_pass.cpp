/*
 * Gathers at most two notices under one database lock, one about folders and one nudge, then logs
 * and posts them. Markers stored between passes make a pause level or a failing folder count as
 * news once, not on each pass. The paused reminder is not posted directly: it goes to
 * choose_nudge, which settles what takes the single nudge slot.
 */
#include "service/notice_pass.h"

#include <sys/stat.h>

#include <algorithm>

#include <nlohmann/json.hpp>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "app/services.h"
#include "app/settings/markers.h"
#include "service/notice_pass_texts.h"
#include "service/nudges.h"
#include "util/home_path.h"

namespace quorvel {
namespace {

// Tests the longer span first, since three days also pass the one-day test: 47 hours give 1, 72
// hours give 2.
int64_t pause_level(int64_t paused_seconds) {
  if (paused_seconds >= 3 * kDaySeconds) return 2;
  if (paused_seconds >= kDaySeconds) return 1;
  return 0;
}

// A missing, unreadable or non-array value counts as no earlier failures, so the folders failing
// now are all announced as new.
std::vector<std::string> previous_problem_folders(const Database& db) {
  std::vector<std::string> texts;
  auto stored = settings_value(db, "folder_notices");
  if (!stored || !*stored) return texts;
  const auto array = nlohmann::json::parse(**stored, nullptr, false);
  if (!array.is_array()) return texts;
  for (const auto& text : array) {
    if (text.is_string()) texts.push_back(text.get<std::string>());
  }
  return texts;
}

// None when the folder lists; else whether it is still there.
std::optional<ProblemFolder> problem_with(const std::string& text, const std::filesystem::path& home) {
  const std::filesystem::path folder = expand_home_path(text, home);
  std::error_code error;
  // Opening the listing tests existence, type and read permission at once; the stat below only
  // separates a folder that is gone from one that cannot be listed.
  std::filesystem::directory_iterator listing(folder, error);
  if (!error) return std::nullopt;
  struct stat info {};
  return ProblemFolder{text, ::stat(folder.c_str(), &info) == 0};
}

}  // namespace

std::optional<Notice> note_pause(const Database& db, bool paused, int64_t now) {
  if (!paused) {
    (void)delete_settings_value(db, "paused_since");
    (void)delete_settings_value(db, "paused_notices");
    return std::nullopt;
  }
  std::optional<int64_t> since = stored_integer(db, "paused_since");
  if (!since) {
    (void)save_setting_value(db, "paused_since", std::to_string(now));
    since = now;
  }
  const int64_t paused_seconds = now - *since;
  const int64_t level = pause_level(paused_seconds);
  // Each level is answered once per pause. A pause first measured again after four days goes
  // straight to level 2, and the one-day reminder is skipped.
  if (level <= settings_integer(db, "paused_notices")) return std::nullopt;
  (void)save_setting_value(db, "paused_notices", std::to_string(level));
  return paused_reminder(paused_seconds);
}

std::optional<Notice> check_watched_folders(const Database& db, const std::vector<std::string>& watched,
                                            const std::filesystem::path& home) {
  const std::vector<std::string> previous = previous_problem_folders(db);
  nlohmann::json failing = nlohmann::json::array();
  std::vector<ProblemFolder> fresh;
  for (const std::string& text : watched) {
    auto problem = problem_with(text, home);
    if (!problem) continue;
    // The list is rebuilt on each check, so a folder that recovers drops out and is news again if
    // it fails later. Texts are stored unexpanded, as they are compared.
    failing.push_back(text);
    if (std::find(previous.begin(), previous.end(), text) == previous.end()) fresh.push_back(std::move(*problem));
  }
  (void)save_setting_value(db, "folder_notices", failing.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
  if (fresh.empty()) return std::nullopt;
  return unreachable_folders_notice(fresh, home);
}

void run_notice_pass(AppHandle& app, const Clock& clock) {
  const Settings settings = app.state->current_settings();
  if (!settings.onboarded) return;
  std::vector<Notice> notices;
  {
    DbGuard db = app.state->lock_db();
    // Called before notifyMoves is tested, so the pause's start and level are kept even while
    // notices are off.
    std::optional<Notice> paused = note_pause(*db, settings.paused, clock.now_unix());
    if (settings.notifyMoves) {
      if (auto folders = check_watched_folders(*db, settings.watched, app.home)) notices.push_back(std::move(*folders));
      if (auto nudge = choose_nudge(*db, settings, app.home, std::move(paused), clock)) {
        notices.push_back(std::move(*nudge));
      }
    }
  }
  for (Notice& notice : notices) {
    write_app_log("nudge: " + notice.title);
    services().send_notice(app, notice.title, notice.body, std::move(notice.action));
  }
}

}  // namespace quorvel
