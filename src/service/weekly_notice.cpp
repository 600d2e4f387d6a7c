/*
 * Sends a weekly notice of what was organized, set aside and is coming up. The check compares the
 * clock with the stored last_weekly, renews that stamp, then builds the summary; the wording
 * function turns an all-zero week into no notice.
 */
#include "service/weekly_notice.h"

#include <fmt/format.h>

#include "app/app_state.h"
#include "app/db/markers.h"
#include "service/notice_pass_texts.h"
#include "service/notices.h"

namespace quorvel {
namespace {

constexpr int64_t kWeekSeconds = 604'800;

}  // namespace

std::optional<Notice> weekly_summary_notice(const WeekSummary& week) {
  if (week.organized + week.set_aside + week.dates_soon == 0) return std::nullopt;
  std::string body = fmt::format("{} file{} organized", week.organized, plural(week.organized));
  if (week.set_aside > 0) body += fmt::format(" · {} duplicates and old files set aside", week.set_aside);
  if (week.dates_soon > 0) body += fmt::format(" · {} date{} coming up", week.dates_soon, plural(week.dates_soon));
  return Notice{"Your week with Quorvel", std::move(body), NoticeAction::Navigate{"home"}};
}

void run_weekly_check(AppHandle& app, const Settings& settings, const Clock& clock) {
  DbGuard db = app.state->lock_db();
  const int64_t now = clock.now_unix();
  const int64_t last = settings_integer(*db, "last_weekly");
  if (!settings.notifyMoves || now - last < kWeekSeconds) return;
  (void)save_setting_value(*db, "last_weekly", std::to_string(now));
  // A stamp of zero or less counts as no earlier check. The new time is saved before the summary
  // is built, so a failed or empty summary also waits a full week.
  if (last <= 0) return;
  auto week = build_week_summary(*db, clock);
  if (!week) return;
  if (auto notice = weekly_summary_notice(*week)) {
    send_notice(app, std::move(notice->title), std::move(notice->body), std::move(notice->action));
  }
}

}  // namespace quorvel
