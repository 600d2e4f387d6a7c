/*
 * Turns the current state into the tray's menu, tooltip and title. read_tray_facts copies all the
 * menu needs into a TrayFacts, and the append functions then build the items from that copy
 * without a lock, in the order the user sees them. refresh_tray hands the finished menu to the
 * shell, then reads the pause state and the count a second time for the tooltip and title, so
 * these can be slightly newer than the menu.
 */
#include "service/tray_menu.h"

#include <algorithm>
#include <vector>

#include <fmt/format.h>

#include "app/app_state.h"
#include "engine/ledger/history.h"
#include "engine/run/run_summary.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/deadline_phrase.h"
#include "lifeadmin/iso_date.h"
#include "service/tray_menu_texts.h"
#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

constexpr size_t kDatesShown = 3;
// More are read than shown, because undone and vanished moves are dropped afterwards. Moves older
// than these are not looked at, even when fewer than eight are left.
constexpr int64_t kRecentActionsRead = 40;
constexpr size_t kRecentMovesShown = 8;

// What the menu shows, read in one hold of the database lock.
struct TrayFacts {
  std::vector<DatedDocument> dates;  // overdue first, then the coming week
  int64_t pending = 0;
  bool batch_undoable = false;
  std::vector<HistoryAction> recent_moves;
  bool paused = false;
};

// The order matters, since append_dates shows only the first few: overdue documents must stay in
// front. A failed read gives an empty list.
std::vector<DatedDocument> dates_needing_attention(const Database& db, const Clock& clock) {
  auto upcoming = upcoming_deadlines(db, local_today(clock), clock);
  if (!upcoming) return {};
  std::vector<DatedDocument> dates = std::move(upcoming->overdue);
  dates.insert(dates.end(), upcoming->soon.begin(), upcoming->soon.end());
  return dates;
}

int64_t pending_total(const Database& db) {
  auto counts = pending_proposal_counts(db);
  return counts ? counts->organize + counts->other : 0;
}

// False both when the read fails and when it finds no session, so the undo item is offered only
// for a session that was really found.
bool batch_undoable(const Database& db) {
  auto session = last_undoable_session_id(db);
  return session && session->has_value();
}

// A link counts by what it points at, so a dangling link is gone; an unreadable path counts as gone.
bool still_there(const std::string& path) {
  // The error_code form does not throw, so one unreadable path cannot stop the whole menu from
  // being built.
  std::error_code ignored;
  return std::filesystem::exists(std::filesystem::status(path, ignored));
}

// The newest moves not undone whose item is still where it was moved to.
std::vector<HistoryAction> recent_moves_still_there(const Database& db) {
  auto actions = recent_history_actions(db, kRecentActionsRead);
  std::vector<HistoryAction> kept;
  if (!actions) return kept;
  for (HistoryAction& action : *actions) {
    // Tested before the path is, so the disk is not asked about further entries once the list is
    // full.
    if (kept.size() == kRecentMovesShown) break;
    if (!action.reverted_at && still_there(action.dst)) kept.push_back(std::move(action));
  }
  return kept;
}

TrayFacts read_tray_facts(AppHandle& app) {
  TrayFacts facts;
  // Read before the database guard is taken, to keep the lock order of settings first, database
  // second.
  facts.paused = app.state->current_settings().paused;
  // Held until the return, so all the reads below describe the same moment; the disk checks for
  // recent moves happen under it too.
  DbGuard db = app.state->lock_db();
  facts.dates = dates_needing_attention(*db, app.clock);
  facts.pending = pending_total(*db);
  facts.batch_undoable = batch_undoable(*db);
  facts.recent_moves = recent_moves_still_there(*db);
  return facts;
}

TrayMenuItem item(std::string id, std::string_view label, bool enabled = true) {
  return TrayMenuItem{std::move(id), std::string(label), enabled};
}

TrayMenuItem separator() {
  TrayMenuItem line;
  line.separator = true;
  return line;
}

// Only a negative daysLeft counts as overdue, so a document due today gets the upcoming mark. With
// an amount the label reads like "⚠︎ Electricity bill was due 2 days ago · €42.10".
std::string dated_label(const DatedDocument& document) {
  std::string label(document.daysLeft < 0 ? tray_text::kOverdueMark : tray_text::kUpcomingMark);
  label += " " + deadline_phrase(document);
  if (document.amount) label += std::string(tray_text::kAmountSeparator) + *document.amount;
  return label;
}

std::string pending_label(int64_t total) {
  if (total == 0) return std::string(tray_text::kNothingToReview);
  if (total == 1) return std::string(tray_text::kOneItemToReview);
  // fmt::runtime puts off the check of the text until it is used, so a malformed placeholder would
  // throw here instead of failing the build.
  return fmt::format(fmt::runtime(tray_text::kItemsToReview), total);
}

// Without dates the whole section is left out, its separator included. With 5 dates, three are
// listed and the last item says "All 5 bills & renewals due…", a total that includes the three.
void append_dates(TrayMenu& menu, const std::vector<DatedDocument>& dates) {
  if (dates.empty()) return;
  for (size_t i = 0; i < std::min(dates.size(), kDatesShown); ++i) {
    menu.push_back(item(fmt::format("date:{}", dates[i].id), dated_label(dates[i])));
  }
  menu.push_back(item("bills", dates.size() > kDatesShown
                                   ? fmt::format(fmt::runtime(tray_text::kAllBillsDue), dates.size())
                                   : std::string(tray_text::kBillsAndRenewals)));
  menu.push_back(separator());
}

// The parent entry has no id of its own; its children carry the action's id after the colon, which
// is all a later click has to go by.
TrayMenuItem recent_move_submenu(const HistoryAction& action, const std::filesystem::path& home) {
  TrayMenuItem submenu;
  submenu.label = file_name_text(action.dst) + std::string(tray_text::kMovedTo) + short_folder_display(action.dst, home);
  submenu.children = {item(fmt::format("reveal:{}", action.id), tray_text::kShowInFolder),
                      item(fmt::format("open:{}", action.id), tray_text::kOpen), separator(),
                      item(fmt::format("undo:{}", action.id), tray_text::kUndoThisMove)};
  return submenu;
}

void append_recent_moves(TrayMenu& menu, const std::vector<HistoryAction>& moves, const std::filesystem::path& home) {
  menu.push_back(separator());
  // Disabled, because it serves as a heading and not as a command.
  menu.push_back(item("recent-title", tray_text::kRecentlyMoved, false));
  for (const HistoryAction& move : moves) menu.push_back(recent_move_submenu(move, home));
  if (moves.empty()) menu.push_back(item("recent-none", tray_text::kNothingYet, false));
}

void append_commands(TrayMenu& menu, const TrayFacts& facts) {
  menu.push_back(item("history", tray_text::kAllRecentMoves));
  menu.push_back(separator());
  menu.push_back(item("open", tray_text::kOpenQuorvel));
  menu.push_back(item("scan", tray_text::kTidyUpNow));
  menu.push_back(item("pause", facts.paused ? tray_text::kResumeOrganizing : tray_text::kPauseOrganizing));
  // Disabled rather than left out when there is nothing to undo, so the commands keep their
  // places.
  menu.push_back(item("undo", tray_text::kUndoLastBatch, facts.batch_undoable));
  menu.push_back(separator());
  menu.push_back(item("feedback", tray_text::kSendFeedback));
  menu.push_back(item("report", tray_text::kReportAProblem));
  menu.push_back(item("quit", tray_text::kQuitQuorvel));
}

// A pause hides the count here, though refresh_tray still puts it in the title.
std::string tooltip(bool paused, int64_t total) {
  if (paused) return std::string(tray_text::kTooltipPaused);
  return fmt::format(fmt::runtime(tray_text::kTooltipToReview), total);
}

}  // namespace

Result<TrayMenu> build_tray_menu(AppHandle& app) {
  const TrayFacts facts = read_tray_facts(app);
  TrayMenu menu;
  append_dates(menu, facts.dates);
  menu.push_back(item("pending", pending_label(facts.pending)));
  append_recent_moves(menu, facts.recent_moves, app.home);
  append_commands(menu, facts);
  return menu;
}

void refresh_tray(AppHandle& app) {
  if (!app.shell.has_tray()) return;
  // If the build fails the old menu stays, and the tooltip and title are still updated.
  if (auto menu = build_tray_menu(app)) (void)app.shell.set_tray_menu(std::move(menu).value());
  const bool paused = app.state->current_settings().paused;
  int64_t total = 0;
  {
    // The guard is confined to this block so that the shell is not called while the database is
    // locked.
    DbGuard db = app.state->lock_db();
    total = pending_total(*db);
  }
  (void)app.shell.set_tray_tooltip(tooltip(paused, total));
  (void)app.shell.set_tray_title(total > 0 ? std::to_string(total) : std::string());
}

std::string short_folder_display(const std::filesystem::path& path, const std::filesystem::path& home) {
  return folder_display(path, 2, home);
}

}  // namespace quorvel
