// Date subfolders under a destination, by the `dateLayout` setting (flat, year, year and month,
// or smart, which follows the category's layout class and what the user's folders already do),
// and the date texts the planner writes. Pure apart from reading the known folder index it is given.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/settings/settings.h"
#include "engine/plan/file_record.h"
#include "engine/known_folders/known_folder_index.h"
#include "engine/plan/default_destinations.h"
#include "understand/classify/classification.h"

namespace quorvel {

// The year in decimal, with a leading "-" for negative years.
std::string year_text(int year);
// "%Y-%m" and "%Y-%m-%d" of a calendar date.
std::string year_month_text(const CalendarDate& date);
std::string full_date_text(const CalendarDate& date);

// base joined with the name when there is one, else base.
std::filesystem::path join_optional(const std::filesystem::path& base, const std::optional<std::string>& name);

// The document's date, else the local date of the file's modification time; none without either.
std::optional<CalendarDate> document_or_modified_date(const Classification& classification, const FileRecord& file);

// base/year under the year layout, base/year/month under year_month; smart and flat add nothing.
std::filesystem::path with_fixed_date_folders(const std::filesystem::path& base, DateLayout layout,
                                              const std::optional<CalendarDate>& date);

// A default destination before its date folders.
struct DatedBase {
  std::filesystem::path base;
  std::optional<std::string> vendor_folder;  // invoices only
  bool base_exists = false;
  bool routed_by_text = false;  // a screenshot sent to Development or Payments
};

// The destination with its date folders under every layout (see date_layout.cpp).
std::filesystem::path with_date_folders(const DatedBase& dated, LayoutClass layout_class, DateLayout layout,
                                        const std::optional<CalendarDate>& date,
                                        const std::vector<FolderEntry>& known_folders);

}  // namespace quorvel
