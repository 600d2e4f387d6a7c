#include "service/date_reminders.h"

#include <fmt/format.h>

#include <charconv>
#include <vector>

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

// True when the mark was sent before; false when it was recorded just now. None on a database error.
std::optional<bool> record_mark(const Database& db, int64_t id, int mark) {
  const Result<std::string> marks = deadline_reminded_marks(db, id);
  if (!marks) return std::nullopt;
  if (mark_covered(mark, *marks)) return true;
  if (!add_deadline_reminded_mark(db, id, mark)) return std::nullopt;
  return false;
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

bool mark_covered(int mark, std::string_view reminded) {
  size_t start = 0;
  while (start <= reminded.size()) {
    const size_t comma = std::min(reminded.find(',', start), reminded.size());
    const std::string_view piece = reminded.substr(start, comma - start);
    int recorded = 0;
    const auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), recorded);
    const bool parsed = !piece.empty() && error == std::errc() && end == piece.data() + piece.size();
    if (parsed && (mark < 0 ? recorded == mark : recorded >= 0 && recorded <= mark)) return true;
    start = comma + 1;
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
  std::vector<const DatedDocument*> due;
  for (const DatedDocument& document : *dates) {
    const std::optional<int> mark = reminder_mark(document.daysLeft, document.kind);
    if (!mark) continue;
    const std::optional<bool> sent_before = record_mark(db, document.id, *mark);
    if (!sent_before) return;
    if (!*sent_before) due.push_back(&document);
  }
  for (const DatedDocument* document : due) {
    Notice notice = reminder_notice(*document);
    write_app_log("reminder: " + notice.title);
    send_notice(app, std::move(notice.title), std::move(notice.body), std::move(notice.action));
  }
}

}  // namespace quorvel
