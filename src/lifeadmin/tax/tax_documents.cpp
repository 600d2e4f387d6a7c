/*
 * Classifies the rows of the file index anew, keeps the financial ones with a day each, and
 * narrows them to the documents of a period. The work has two halves: financial_files needs the
 * database and the clock, while documents_of_period needs only that list and the disk.
 * collect_tax_documents runs both in one call; tax_preview takes the first half through the memo
 * under the lock and runs the second after releasing it.
 */
#include "lifeadmin/tax/tax_documents.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <unordered_set>

#include <nlohmann/json.hpp>

#include "app/db/query.h"
#include "app/db/rows_stamp.h"
#include "lifeadmin/iso_date.h"
#include "understand/classify/classify_file.h"
#include "understand/kinds/file_name_parts.h"
#include "util/paths/file_name_text.h"

namespace quorvel {
namespace {

// Group labels of the financial categories, by category value.
constexpr std::array<std::string_view, 5> kGroupLabels = {
    "Invoices",
    "Receipts",
    "Salary slips",
    "Bank statements",
    "Tax documents",
};
// The slash at both ends makes this match a whole folder name at any depth: "/home/Quorvel
// Archive/a.pdf" matches, "/home/Quorvel Archive 2/a.pdf" does not.
constexpr std::string_view kArchiveFolderPart = "/Quorvel Archive/";

struct IndexedFile {
  std::string path;
  std::optional<std::string> text;
  int64_t modified = 0;
  std::optional<std::string> hash;
};

bool is_regular_file(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The local calendar day of a Unix time; none when it has no such day.
std::optional<CalendarDate> local_day(int64_t unix_seconds) {
  const std::tm tm = local_time(unix_seconds);
  // std::tm counts years from 1900 and months from 0, so tm_year 127 with tm_mon 1 is February
  // 2027.
  const CalendarDate date{std::chrono::year(tm.tm_year + 1900), std::chrono::month(static_cast<unsigned>(tm.tm_mon + 1)),
                          std::chrono::day(static_cast<unsigned>(tm.tm_mday))};
  if (!date.ok()) return std::nullopt;
  return date;
}

// The file as a financial document with the day it is dated, when it is one.
std::optional<FinancialFile> financial_file(const IndexedFile& file, const Clock& clock) {
  std::string name = file_name_text(file.path);
  const FileNameParts parts = split_file_name(name);
  const Classification c = classify_file(parts.stem, parts.extension, file.text, std::nullopt, clock);
  if (!is_financial(c.category)) return std::nullopt;
  // A date found by the classification wins; the modification day only stands in for a missing
  // one.
  const std::optional<CalendarDate> date = c.doc_date ? c.doc_date : local_day(file.modified);
  if (!date) return std::nullopt;
  // The category value is the index into kGroupLabels, so every category is_financial accepts must
  // have its label at that position.
  return FinancialFile{file.path, std::move(name), std::string(kGroupLabels[static_cast<size_t>(c.category)]), *date,
                       c.vendor, file.hash};
}

}  // namespace

nlohmann::ordered_json tax_document_to_json(const TaxDocument& d) {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  json["path"] = d.path;
  json["name"] = d.name;
  json["group"] = d.group;
  json["date"] = d.date;
  json["vendor"] = d.vendor ? nlohmann::ordered_json(*d.vendor) : nlohmann::ordered_json(nullptr);
  return json;
}

Result<std::vector<FinancialFile>> financial_files(const Database& db, const Clock& clock) {
  auto files = query_rows<IndexedFile>(
      db, "SELECT path, text, modified, hash FROM files WHERE kind != 'folder'",
      [](const Statement& row) -> Result<IndexedFile> {
        return IndexedFile{row.text(0), row.optional_text(1), row.integer(2), row.optional_text(3)};
      });
  if (!files) return files.error();
  std::vector<FinancialFile> financial;
  for (const IndexedFile& file : *files) {
    if (file.path.find(kArchiveFolderPart) != std::string::npos) continue;
    if (auto found = financial_file(file, clock)) financial.push_back(std::move(*found));
  }
  return financial;
}

std::vector<TaxDocument> documents_of_period(const std::vector<FinancialFile>& files, CalendarDate from,
                                             CalendarDate to) {
  std::unordered_set<std::string> hashes_taken;
  std::vector<TaxDocument> documents;
  for (const FinancialFile& file : files) {
    // The disk is asked only about files inside the period. This test also comes before the hash
    // is taken, so a copy that is gone or dated outside the period does not displace one that
    // qualifies.
    if (file.date < from || file.date > to || !is_regular_file(file.path)) continue;
    // Files without a hash are never treated as copies of each other.
    if (file.hash && !hashes_taken.insert(*file.hash).second) continue;  // the first copy wins
    documents.push_back(TaxDocument{file.path, file.name, file.group, format_iso_date(file.date), file.vendor});
  }
  // Groups sort by their label text, and YYYY-MM-DD dates compare as text in calendar order.
  std::stable_sort(documents.begin(), documents.end(), [](const TaxDocument& a, const TaxDocument& b) {
    return std::tie(a.group, a.date) < std::tie(b.group, b.date);
  });
  return documents;
}

Result<std::vector<TaxDocument>> collect_tax_documents(const Database& db, CalendarDate from, CalendarDate to,
                                                       const Clock& clock) {
  auto files = financial_files(db, clock);
  if (!files) return files.error();
  return documents_of_period(*files, from, to);
}

Result<std::shared_ptr<const std::vector<FinancialFile>>> FinancialFilesMemo::files(const Database& db,
                                                                                    const Clock& clock) {
  const std::optional<RowsStamp> stamp = rows_stamp(db);
  const CalendarDate today = local_today(clock);
  // An absent stamp must not count as a match: stamp_ starts empty too, and kept_ would be
  // returned while still null.
  if (stamp && stamp == stamp_ && today == day_) return kept_;
  auto found = financial_files(db, clock);
  if (!found) return found.error();
  // A new list replaces the pointer and the old one is not altered, so a caller still reading the
  // earlier list without the lock keeps it intact.
  kept_ = std::make_shared<const std::vector<FinancialFile>>(std::move(*found));
  stamp_ = stamp;
  day_ = today;
  return kept_;
}

Result<std::pair<CalendarDate, CalendarDate>> parse_tax_period(std::string_view from, std::string_view to) {
  std::pair<CalendarDate, CalendarDate> period;
  // Each text is paired with a pointer into period, so the loop fills both ends, checking `from`
  // first.
  for (auto [text, date] : {std::pair{from, &period.first}, std::pair{to, &period.second}}) {
    const auto parsed = parse_iso_date(text);
    if (!parsed) return refusal("\"" + std::string(text) + "\" is not a date in the form YYYY-MM-DD.");
    *date = *parsed;
  }
  return period;
}

Result<std::vector<TaxDocument>> tax_preview(AppState& state, std::string_view from, std::string_view to,
                                             const Clock& clock, FinancialFilesMemo& memo) {
  auto period = parse_tax_period(from, to);
  if (!period) return period.error();
  // The guard lives only inside this lambda, so the lock is released before the disk checks below;
  // the shared pointer keeps the list alive after that.
  auto files = [&] {
    DbGuard db = state.lock_db();
    return memo.files(*db, clock);
  }();
  if (!files) return files.error();
  return documents_of_period(**files, period->first, period->second);
}

}  // namespace quorvel
