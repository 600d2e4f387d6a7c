#include "service/date_reminders.h"

#include <fmt/format.h>

#include <charconv>

#include "app/app_state.h"
#include "app/log/app_log.h"
#include "lifeadmin/deadline_listing.h"
#include "lifeadmin/deadline_phrase.h"
#include "lifeadmin/deadline_store.h"
#include "service/notices.h"

namespace quorvel {
namespace {

constexpr int32_t kDaysBack = 13;

bool may_be_overdue(DateKind kind) { return kind == DateKind::renewal || kind == DateKind::due; }

std::string gone_details(const DatedDocument& document) {
  std::string details = document.party.value_or("");
  if (document.reference) details += (details.empty() ? "" : " · ") + *document.reference;
  return details;
}

}  // namespace

std::optional<int> reminder_mark(int64_t days_left, DateKind kind) {
  if (days_left == 0 || days_left == 1) return static_cast<int>(days_left);
  if (days_left >= 2 && days_left <= 7) return 7;
  if (days_left >= 8 && days_left <= 30) return 30;
  if (days_left > 30 || !may_be_overdue(kind)) return std::nullopt;
  if (days_left >= -6) return -1;
  if (days_left >= -13) return -7;
  return std::nullopt;
}

bool mark_covered(int mark, std::string_view reminded, CalendarDate today) {
  size_t start = 0;
  while (start <= reminded.size()) {
    const size_t comma = std::min(reminded.find(',', start), reminded.size());
    std::string_view piece = reminded.substr(start, comma - start);
    start = comma + 1;
    // "7@2027-01-10": the mark and the day it was sent for; a day still to come was read from a
    // clock that ran ahead, and covers nothing.
    const size_t at = piece.find('@');
    if (at != std::string_view::npos) {
      const auto day = parse_iso_date(piece.substr(at + 1));
      if (!day || *day > today) continue;
      piece = piece.substr(0, at);
    }
    int recorded = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), recorded);
    const bool parsed = !piece.empty() && error == std::errc() && end == piece.data() + piece.size();
    if (parsed && (mark < 0 ? recorded == mark : recorded >= 0 && recorded <= mark)) return true;
  }
  return false;
}

Notice reminder_notice(const DatedDocument& document) {
  const std::string phrase = deadline_phrase(document);
  std::string title = document.amount ? fmt::format("{} · {}", phrase, *document.amount) : phrase;
  std::string body;
  if (document.missing && (document.party || document.reference)) {
    body = fmt::format("{} — the document is gone, but Quorvel kept its details. Click to see them.",
                       gone_details(document));
  } else if (document.missing) {
    body = fmt::format("{} is no longer there — Quorvel kept its details. Click to see them.", document.name);
  } else if (document.daysLeft < 0) {
    body = fmt::format("{} — click to mark it paid or open it", document.name);
  } else {
    body = fmt::format("{} — click to see it", document.name);
  }
  return {std::move(title), std::move(body), NoticeAction::ShowDate{document.id}};
}

namespace {

// A reminder gathered under the database lock, to be handed over with the lock let go.
struct DueReminder {
  int64_t id = 0;
  std::string date;
  std::string mark;  // "7@2027-01-10"
  Notice notice;
};

Result<std::vector<DueReminder>> due_reminders(const Database& db, CalendarDate today, const Clock& clock) {
  auto dates = list_deadline_rows_near_today(db, today, kDaysBack, clock);
  if (!dates) return dates.error();
  std::vector<DueReminder> due;
  for (const DatedDocument& document : *dates) {
    const std::optional<int> mark = reminder_mark(document.daysLeft, document.kind);
    if (!mark) continue;
    const Result<std::string> marks = deadline_reminded_marks(db, document.id);
    if (!marks) return marks.error();
    if (mark_covered(*mark, *marks, today)) continue;
    due.push_back({document.id, document.date, fmt::format("{}@{}", *mark, format_iso_date(today)),
                   reminder_notice(document)});
  }
  return due;
}

}  // namespace

void send_date_reminders(AppHandle& app, CalendarDate today, const Clock& clock, NotificationBounds bounds) {
  const Result<std::vector<DueReminder>> due = due_reminders(*app.state->lock_db(), today, clock);
  if (!due) return;
  for (const DueReminder& reminder : *due) {
    write_app_log("reminder: " + reminder.notice.title);
    // Handed over with the database let go (the service may take its time to answer), and marked
    // only once handed over: a kill before the mark sends it again, never loses it. A service that
    // does not answer holds the rest for the next pass.
    if (!hand_over_notice(app, reminder.notice, bounds)) return;
    if (!add_deadline_reminded_mark(*app.state->lock_db(), reminder.id, reminder.date, reminder.mark)) return;
  }
}

}  // namespace quorvel
