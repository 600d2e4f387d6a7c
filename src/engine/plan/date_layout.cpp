/*
 * Builds the date part of a destination and the date texts used in names. with_date_folders is the
 * general entry: it handles missing dates and flat layouts, passes fixed layouts to
 * with_fixed_date_folders and leaves the smart layout to a choice based on the known folders. The
 * functions compute paths and create nothing on disk.
 */
#include "engine/plan/date_layout.h"

#include <fmt/format.h>

#include "engine/plan/existing_folders.h"
#include "platform/clock.h"

namespace quorvel {
namespace {

// Two digits keep month folders in calendar order when sorted by name: "06" comes before "10".
std::string month_text(const CalendarDate& date) { return fmt::format("{:02}", static_cast<unsigned>(date.month())); }

// Smart layout: a year (or month) folder when the base is new or already split by year.
std::filesystem::path smart_date_folders(const DatedBase& dated, LayoutClass layout_class, const CalendarDate& date,
                                         const std::vector<FolderEntry>& known) {
  // A base that does not exist yet counts as split, since there is no undated arrangement to
  // respect.
  const bool base_split = !dated.base_exists || has_year_subfolders(known, dated.base);
  const std::string year = year_text(static_cast<int>(date.year()));
  switch (layout_class) {
    case LayoutClass::None:
      return dated.base;
    case LayoutClass::Year:
      return base_split ? dated.base / year : dated.base;
    case LayoutClass::Month:
      // Month layout makes one folder such as "2024-06", not a month nested in a year.
      return base_split ? dated.base / year_month_text(date) : dated.base;
    case LayoutClass::VendorYear: {
      const auto vendor = join_optional(dated.base, dated.vendor_folder);
      // A vendor folder that is already known follows its own habit, whatever its siblings do.
      if (is_indexed_folder(known, vendor)) return has_year_subfolders(known, vendor) ? vendor / year : vendor;
      // A new vendor folder has no habit yet, so the base and the neighbouring folders decide.
      const bool split = base_split || sibling_has_year_subfolders(known, dated.base);
      return split ? vendor / year : vendor;
    }
  }
  return dated.base;
}

}  // namespace

std::string year_text(int year) { return fmt::format("{}", year); }

std::string year_month_text(const CalendarDate& date) {
  return year_text(static_cast<int>(date.year())) + "-" + month_text(date);
}

std::string full_date_text(const CalendarDate& date) {
  return year_month_text(date) + fmt::format("-{:02}", static_cast<unsigned>(date.day()));
}

std::filesystem::path join_optional(const std::filesystem::path& base, const std::optional<std::string>& name) {
  return name ? base / *name : base;
}

std::optional<CalendarDate> document_or_modified_date(const Classification& classification, const FileRecord& file) {
  if (classification.doc_date) return classification.doc_date;
  if (!file.modified) return std::nullopt;
  const std::tm local = local_time(*file.modified);
  // tm_year counts from 1900 and tm_mon from 0, so 124 and 5 become June 2024.
  const CalendarDate date{std::chrono::year(local.tm_year + 1900), std::chrono::month(static_cast<unsigned>(local.tm_mon + 1)),
                          std::chrono::day(static_cast<unsigned>(local.tm_mday))};
  if (!date.ok()) return std::nullopt;
  return date;
}

std::filesystem::path with_fixed_date_folders(const std::filesystem::path& base, DateLayout layout,
                                              const std::optional<CalendarDate>& date) {
  if (!date) return base;
  const std::string year = year_text(static_cast<int>(date->year()));
  if (layout == DateLayout::Year) return base / year;
  if (layout == DateLayout::YearMonth) return base / year / month_text(*date);
  // Smart and flat layouts end here with the base unchanged.
  return base;
}

std::filesystem::path with_date_folders(const DatedBase& dated, LayoutClass layout_class, DateLayout layout,
                                        const std::optional<CalendarDate>& date,
                                        const std::vector<FolderEntry>& known_folders) {
  const auto with_vendor = join_optional(dated.base, dated.vendor_folder);
  // The vendor folder is kept even when no date folder can follow it.
  if (!date || layout == DateLayout::Flat) return with_vendor;
  if (layout != DateLayout::Smart) return with_fixed_date_folders(with_vendor, layout, date);
  // Under the smart layout a file routed by its text stays in the base, without vendor or date
  // folders.
  if (dated.routed_by_text) return dated.base;
  return smart_date_folders(dated, layout_class, *date, known_folders);
}

}  // namespace quorvel
