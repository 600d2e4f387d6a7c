/*
 * Builds the notices and the event that follow an organise run. In both notices the count decides
 * the form: a single file is named with its folder and a click reveals it, while several are
 * counted and a click opens a page of the interface. Nothing is posted for an empty list or when
 * the session's actions cannot be read.
 */
#include "service/run_notices.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/events/events.h"
#include "engine/ledger/history.h"
#include "service/notices.h"
#include "util/paths/file_name_text.h"

namespace quorvel {

void notify_session_moves(AppHandle& app, const Database& db, std::string_view session_id) {
  auto actions = list_session_actions(db, session_id);
  if (!actions) return;
  std::vector<HistoryAction> kept;
  // Actions with a revert time were undone and do not count, so two moves with one undone get the
  // single-file notice.
  for (const auto& action : *actions) {
    if (!action.reverted_at) kept.push_back(action);
  }
  if (kept.empty()) return;
  if (kept.size() == 1) {
    const std::filesystem::path dst = kept.front().dst;
    send_notice(app, fmt::format("Moved “{}”", file_name_text(dst)),
                fmt::format("to {} — click to show it", folder_display(dst, 3, app.home)),
                NoticeAction::Reveal{dst.string()});
    return;
  }
  std::string body;
  // Three files at most are named and the rest counted: five moves give three entries and “+2
  // more”.
  for (size_t i = 0; i < kept.size() && i < 3; ++i) {
    const std::filesystem::path dst = kept[i].dst;
    if (!body.empty()) body += ", ";
    body += file_name_text(dst) + " → " + folder_display(dst, 1, app.home);
  }
  if (kept.size() >= 4) body += fmt::format(" +{} more", kept.size() - 3);
  send_notice(app, fmt::format("Organized {} files", kept.size()), body, NoticeAction::Navigate{"history"});
}

void notify_already_have_copies(AppHandle& app, const std::vector<AlreadyHaveEntry>& entries) {
  if (entries.empty()) return;
  if (entries.size() == 1) {
    // The notice names the new copy but shows and reveals entry.original, the file the user
    // already had.
    const auto& entry = entries.front();
    send_notice(
        app, fmt::format("You already have “{}”", entry.name),
        fmt::format("The same file is in {} — click to show it. This copy goes to the Archive tomorrow.",
                    folder_display(entry.original, 3, app.home)),
        NoticeAction::Reveal{entry.original});
    return;
  }
  send_notice(
      app, fmt::format("You already have {} of these files", entries.size()),
      "The same files are elsewhere on this computer — click to see where. These copies go to the Archive tomorrow.",
      NoticeAction::Navigate{"home"});
}

void emit_run_summary_event(std::string_view event, const RunSummary& summary) {
  (void)emit_event(event, run_summary_to_json(summary));
}

}  // namespace quorvel
