#include "service/nudges.h"

#include <sys/stat.h>

#include "app/db/markers.h"
#include "engine/archive_folder.h"
#include "engine/ledger/history.h"
#include "lifeadmin/iso_date.h"
#include "lifeadmin/tax/tax_documents.h"
#include "lifeadmin/tax/tax_years.h"
#include "service/notice_pass_texts.h"

namespace quorvel {
namespace {

constexpr int64_t kNudgeGapSeconds = 72'000;
constexpr int64_t kMonthSeconds = 2'592'000;
constexpr int64_t kArchiveAgeSeconds = 7'776'000;
constexpr int64_t kWorthNudgingBytes = 1'000'000'000;

// True when the kind's own marker is at least `spacing` seconds old.
bool spaced(const Database& db, const char* marker, int64_t spacing, int64_t now) {
  return now - settings_integer(db, marker) >= spacing;
}

// A failed count reads as nothing to nudge about.
int64_t or_zero(const Result<int64_t>& count) { return count ? *count : 0; }

std::optional<Notice> review(const Database& db, int64_t now) {
  if (!spaced(db, "nudge_review", kDaySeconds, now)) return std::nullopt;
  const int64_t waiting = or_zero(count_pending_organize_proposals(db, now - kDaySeconds));
  if (waiting <= 0) return std::nullopt;
  return review_nudge(waiting);
}

std::optional<Notice> cleanup(const Database& db, int64_t now) {
  if (!spaced(db, "nudge_cleanup", kMonthSeconds, now)) return std::nullopt;
  const int64_t bytes = or_zero(pending_cleanup_bytes(db, now - kDaySeconds));
  if (bytes < kWorthNudgingBytes) return std::nullopt;
  return cleanup_nudge(bytes);
}

// Offered from April to July for the financial year that ended on the last 31 March, once per
// year label. A label already offered is not walked again: it could not be offered anyway.
std::optional<Notice> tax_pack(const Database& db, const Clock& clock) {
  const CalendarDate today = local_today(clock);
  const unsigned month = static_cast<unsigned>(today.month());
  if (month < 4 || month > 7) return std::nullopt;
  const std::vector<TaxYearOption> options = tax_year_options(today);
  if (options.size() < 2) return std::nullopt;
  const TaxYearOption& last_year = options[1];
  auto offered = settings_value(db, "nudge_tax");
  if (offered && *offered && **offered == last_year.label) return std::nullopt;
  auto documents = collect_tax_documents(db, last_year.from, last_year.to, clock);
  if (!documents || documents->empty()) return std::nullopt;
  if (!set_settings_value_once(db, "nudge_tax", last_year.label)) return std::nullopt;
  return tax_nudge(last_year.label, documents->size());
}

// Compared as a prefix of the archive folder followed by "/", so neither "%" nor "_" in its
// name, nor letter case, nor a sibling folder such as "… Archive old" counts.
std::optional<Notice> archive(const Database& db, const Settings& settings, const std::filesystem::path& home,
                              int64_t now) {
  if (!spaced(db, "nudge_archive", kMonthSeconds, now)) return std::nullopt;
  const std::filesystem::path folder = archive_folder(settings, home);
  std::string prefix = folder.string();
  while (!prefix.empty() && prefix.back() == '/') prefix.pop_back();
  prefix += '/';
  auto moves = standing_moves_under(db, prefix, now - kArchiveAgeSeconds);
  if (!moves) return std::nullopt;
  int64_t total = 0;
  for (const StandingMove& move : *moves) {
    struct stat info {};
    if (::stat(move.dst.c_str(), &info) == 0) total += move.size;
  }
  if (total < kWorthNudgingBytes) return std::nullopt;
  return archive_nudge(total, folder);
}

void stamp(const Database& db, const char* marker, int64_t now) {
  (void)save_setting_value(db, marker, std::to_string(now));
}

}  // namespace

std::optional<Notice> choose_nudge(const Database& db, const Settings& settings, const std::filesystem::path& home,
                                   std::optional<Notice> paused, const Clock& clock) {
  const int64_t now = clock.now_unix();
  if (now - settings_integer(db, "nudge_last") < kNudgeGapSeconds) return std::nullopt;
  std::optional<Notice> nudge = std::move(paused);
  const char* own_marker = nullptr;
  if (!nudge && (nudge = review(db, now))) own_marker = "nudge_review";
  if (!nudge && (nudge = cleanup(db, now))) own_marker = "nudge_cleanup";
  if (!nudge) nudge = tax_pack(db, clock);
  if (!nudge && (nudge = archive(db, settings, home, now))) own_marker = "nudge_archive";
  if (!nudge) return std::nullopt;
  stamp(db, "nudge_last", now);
  if (own_marker) stamp(db, own_marker, now);
  return nudge;
}

}  // namespace quorvel
