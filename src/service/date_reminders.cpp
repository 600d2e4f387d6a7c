#include "service/date_reminders.h"

#include <fmt/format.h>

#include <charconv>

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

void send_date_reminders(AppHandle& app, const Database& db, CalendarDate today, const Clock& clock) {
  auto dates = list_deadline_rows_near_today(db, today, kDaysBack, clock);
  if (!dates) return;
  for (const DatedDocument& document : *dates) {
    const std::optional<int> mark = reminder_mark(document.daysLeft, document.kind);
    if (!mark) continue;
    const Result<std::string> marks = deadline_reminded_marks(db, document.id);
    if (!marks) return;
    if (mark_covered(*mark, *marks, today)) continue;
    Notice notice = reminder_notice(document);
    write_app_log("reminder: " + notice.title);
    // Marked only once handed over: a kill before the mark sends it again, never loses it. A
    // service that does not answer holds the rest for the next pass.
    if (!hand_over_notice(app, std::move(notice))) return;
    if (!add_deadline_reminded_mark(db, document.id, fmt::format("{}@{}", *mark, format_iso_date(today)))) return;
  }
}

}  // namespace quorvel
