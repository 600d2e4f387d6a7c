/*
 * Builds the status record from three sources: a copy of the settings, counts read from the
 * database and listings of the watched folders. The copy is taken before the database lock, and
 * one guard then covers the queries and listings up to the return. A failed proposal count, move
 * count or history query ends the work at once with its error, while a failed deadline lookup is
 * replaced by an empty one. The registered command only passes the record or the error on.
 */
#include "commands/app_status.h"

#include <filesystem>

#include "app/settings/settings_labels.h"
#include "app/settings/settings_words.h"
#include "app/settings/unreadable_settings.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/ledger/history.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/iso_date.h"
#include "util/paths/file_name_text.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

// The limit on the record's recent moves: with nine matching rows the oldest is left out.
constexpr int64_t kRecentMoves = 8;

// Regular files (links counted by what they point to) whose name does not begin with ".".
int64_t count_loose_files(const std::filesystem::path& folder) {
  int64_t count = 0;
  for (const auto& entry : list_folder_entries(folder)) {
    std::error_code error;
    // The name is tested first, so dot files cost no metadata call. The overload taking an error
    // code makes a dangling link count as not regular instead of throwing.
    if (!entry.filename().string().starts_with('.') && std::filesystem::is_regular_file(entry, error)) ++count;
  }
  return count;
}

// The text is used as stored, without "~" expansion; ".../Downloads/" is named "Downloads".
nlohmann::ordered_json watched_folder_status(const std::string& text) {
  const std::filesystem::path folder(text);
  // A path such as "/" has no last component and gives an empty name; the stored text then stands
  // in for it.
  const std::string name = file_name_text(folder);
  std::error_code error;
  return {{"path", text},
          {"name", name.empty() ? text : name},
          {"looseFiles", count_loose_files(folder)},
          {"exists", std::filesystem::is_directory(folder, error)}};
}

// The sentence naming the settings put back to their defaults at start, until the user saves them.
nlohmann::ordered_json settings_reset_status(const Database& db) {
  const auto keys = reset_settings_keys(db);
  if (keys.empty()) return nullptr;
  return reset_settings_sentence(keys);
}

}  // namespace

Result<nlohmann::ordered_json> app_status(AppState& state, const Clock& clock) {
  const Settings settings = state.current_settings();
  DbGuard db = state.lock_db();
  auto pending = pending_proposal_counts(*db);
  if (!pending) return pending.error();
  // The day starts at local midnight by the given clock: a move at that very second counts as
  // today's, one ten seconds earlier only in the total.
  auto organized = count_organized_actions(*db, start_of_local_day(clock.now_unix()));
  if (!organized) return organized.error();
  auto watched = nlohmann::ordered_json::array();
  for (const auto& text : settings.watched) watched.push_back(watched_folder_status(text));
  auto deadlines = upcoming_deadlines(*db, local_today(clock), clock);
  if (!deadlines) deadlines = UpcomingDeadlines{};
  auto recent = recent_history_actions(*db, kRecentMoves);
  if (!recent) return recent.error();
  // Proposals other than organize, duplicates included, share pendingCleanup and reclaimableBytes.
  return nlohmann::ordered_json{{"onboarded", settings.onboarded},
                                {"paused", settings.paused},
                                {"mode", mode_word(settings.mode)},
                                {"watched", std::move(watched)},
                                {"organizedToday", organized->since},
                                {"organizedTotal", organized->total},
                                {"pendingReview", pending->organize},
                                {"pendingCleanup", pending->other},
                                {"reclaimableBytes", pending->other_bytes},
                                {"lastScan", settings.lastScan ? nlohmann::ordered_json(*settings.lastScan) : nullptr},
                                {"recent", history_actions_to_json(*recent)},
                                {"datesOverdue", deadlines->overdue.size()},
                                {"datesSoon", deadlines->soon.size()},
                                {"settingsReset", settings_reset_status(*db)}};
}

// The body keeps a reference to the application handle, which must therefore outlive the
// dispatcher's use of it.
void register_status_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("get_status", command_body([&app]() -> CommandResult {
                        auto status = app_status(handle_state(app), app.clock);
                        if (!status) return status.error();
                        return std::move(*status);
                      }));
}

}  // namespace quorvel
