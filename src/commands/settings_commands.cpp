// The settings and the terms of use: a copy of the settings, whether the current terms are
// accepted, recording their acceptance (main thread), and changing the settings: the page's whole
// record, completing onboarding, pausing (blocking pool). Every change takes the settings lock,
// then the database lock (AppState's order); the watcher, the start-at-login default, the
// permission request and the updated event all come after both are released.
#include <algorithm>
#include <atomic>

#include <fmt/format.h>

#include "app/log/app_log.h"
#include "app/log/guarded_thread.h"
#include "app/now.h"
#include "app/settings/settings_arg.h"
#include "app/settings/settings_words.h"
#include "app/settings/terms_version.h"
#include "app/settings/unreadable_settings.h"
#include "app/settings/watched_folders.h"
#include "app/startup/start_at_login_default.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "commands/folder_args.h"
#include "service/background_service.h"
#include "service/notification_permission.h"
#include "service/resume_organizing.h"

namespace quorvel {
namespace {

// LegalStatus {version, accepted, updated}: both flags false when no terms were ever accepted.
nlohmann::ordered_json legal_status(const std::optional<std::string>& accepted_terms) {
  const bool accepted = accepted_terms && *accepted_terms == kTermsVersion;
  return {{"version", kTermsVersion}, {"accepted", accepted}, {"updated", accepted_terms && !accepted}};
}

// A failed store leaves the new values in memory; the answer is the database's sentence.
CommandResult accept_terms(AppState& state, bool share_usage) {
  auto stored = state.update_settings([&](Settings& settings) {
    settings.acceptedTerms = std::string(kTermsVersion);
    settings.acceptedAt = now_unix_seconds();
    settings.shareUsage = share_usage;
  });
  if (!stored) return stored.error();
  write_app_log(fmt::format("terms {} accepted (count install: {})", kTermsVersion, share_usage));
  return nullptr;
}

// The texts of `given` that are not stored already.
std::vector<std::string> new_texts(const std::vector<std::string>& given, const std::vector<std::string>& stored) {
  std::vector<std::string> added;
  for (const std::string& text : given) {
    if (std::ranges::find(stored, text) == stored.end()) added.push_back(text);
  }
  return added;
}

// Once per run: the log says why, and every later save would say it again.
void report_kept_archive(const std::string& archive, const std::string& why) {
  static std::atomic<bool> reported{false};
  if (reported.exchange(true)) return;
  write_app_log(fmt::format("archive folder {} kept as stored, though it could not be chosen now: {}", archive, why));
}

// A save judges only the folders it changes: every new folder text must be absolute once "~" is
// expanded, every new watched folder must be one to organise from, and a new archive must pass
// (watched folders included). A stored value that no longer passes (an archive outside the
// home kept by an older version) stays and is reported once, so it does not block every save.
std::optional<CommandError> changed_folder_refusal(const Settings& given, const Settings& stored,
                                                   const std::filesystem::path& home) {
  const bool archive_changed = given.archiveDir != stored.archiveDir;
  const std::vector<std::string> added = new_texts(given.watched, stored.watched);
  if (!all_absolute_after_home(added, home) ||
      !all_absolute_after_home(new_texts(given.protectedPaths, stored.protectedPaths), home) ||
      (archive_changed && !all_absolute_after_home({given.archiveDir}, home))) {
    return relative_folder_error("save_settings", "settings");
  }
  if (auto refused = place_refusal(added, PlaceUse::organize, {home})) return refused;
  if (auto refused = place_refusal({given.archiveDir}, PlaceUse::archive, {home, given.watched})) {
    if (archive_changed) return refused;
    report_kept_archive(given.archiveDir, refused->message);
  }
  return std::nullopt;
}

// The user has saved the settings again: Home no longer tells of a reset. Resuming alone does not
// count, for the reset fields may have protected what the defaults do not.
void forget_reset(AppHandle& app) {
  DbGuard db = handle_state(app).lock_db();
  forget_reset_settings(*db);
}

// onboarded and lastScan keep their values; watched folders are stored absolute; a failed store
// keeps the new values in memory.
CommandResult save_settings(AppHandle& app, Settings given) {
  if (auto refused = changed_folder_refusal(given, handle_state(app).current_settings(), app.home)) {
    return std::move(*refused);
  }
  given.watched = absolute_watched_folders(given.watched, app.home);
  auto stored = handle_state(app).update_settings([&](Settings& shared) {
    given.onboarded = shared.onboarded;
    given.lastScan = shared.lastScan;
    given.reviewThreshold = std::clamp<uint8_t>(given.reviewThreshold, 1, 100);
    shared = std::move(given);
  });
  if (!stored) return stored.error();
  forget_reset(app);
  start_watching_folders(app);
  return settings_to_json(*stored);
}

// Review mode's threshold is above any confidence, so nothing moves by itself.
uint8_t auto_threshold_for(Mode mode) {
  switch (mode) {
    case Mode::Review: return 101;
    case Mode::Balanced: return 75;
    case Mode::Automatic: return 60;
  }
  return 75;
}

CommandResult complete_onboarding(AppHandle& app, std::vector<std::string> watched, const std::string& mode_word) {
  if (!all_absolute_after_home(watched, app.home)) return relative_folder_error("complete_onboarding", "watched");
  if (auto refused = place_refusal(watched, PlaceUse::organize, {app.home})) return std::move(*refused);
  const auto mode = mode_from_word(mode_word);
  if (!mode) return argument_error(invalid_args_text("complete_onboarding", "mode", unknown_mode_text(mode_word)));
  auto stored = handle_state(app).update_settings([&](Settings& shared) {
    shared.watched = absolute_watched_folders(watched, app.home);
    shared.mode = *mode;
    shared.autoThreshold = auto_threshold_for(*mode);
    shared.onboarded = true;
  });
  if (!stored) return stored.error();
  start_watching_folders(app);
  apply_start_at_login_default(app);
  start_guarded_thread("quorvel-notify-permission",
                       [&app] { (void)request_notification_permission(app.notifier, {}); });
  return settings_to_json(*stored);
}

// Resuming from the Home view goes the way the tray and notices go: while reset settings are
// unseen it shows Preferences at them and organising stays paused.
CommandResult set_paused(AppHandle& app, bool paused) {
  if (!paused) {
    (void)resume_unless_settings_reset(app);
    return nullptr;
  }
  auto stored = handle_state(app).update_settings([&](Settings& shared) { shared.paused = paused; });
  if (!stored) return stored.error();
  return nullptr;
}

}  // namespace

void register_settings_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("get_settings", command_body([&app]() -> CommandResult {
                        return settings_to_json(handle_state(app).current_settings());
                      }));
  dispatcher.set_body("legal_status", command_body([&app]() -> CommandResult {
                        return legal_status(handle_state(app).current_settings().acceptedTerms);
                      }));
  dispatcher.set_body("accept_terms", command_body({"shareUsage"}, [&app](bool share_usage) {
                        return accept_terms(handle_state(app), share_usage);
                      }));
  dispatcher.set_body("save_settings", command_body({"settings"}, [&app](Settings settings) {
                                         return save_settings(app, std::move(settings));
                                       }).emitting_updated());
  dispatcher.set_body("complete_onboarding",
                      command_body({"watched", "mode"}, [&app](std::vector<std::string> watched, std::string mode) {
                        return complete_onboarding(app, std::move(watched), mode);
                      }).emitting_updated());
  dispatcher.set_body("set_paused",
                      command_body({"paused"}, [&app](bool paused) { return set_paused(app, paused); }).emitting_updated());
}

}  // namespace quorvel
