// Settings: the user's configuration, one record kept in AppState and stored as one JSON document
// under the key 'settings'. The JSON key order is the field order below.
// Callers of load/store hold the database lock; writers take the settings lock first (AppState).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/db/sqlite.h"
#include "platform/result.h"

namespace quorvel {

enum class Mode { Review, Balanced, Automatic };
enum class DateLayout { Smart, Flat, Year, YearMonth };
enum class Theme { Auto, Light, Dark };

struct Settings {
  bool onboarded = false;
  std::vector<std::string> watched;
  Mode mode = Mode::Balanced;
  uint8_t autoThreshold = 75;
  uint8_t reviewThreshold = 50;
  bool paused = false;
  bool renameFiles = true;
  DateLayout dateLayout = DateLayout::Smart;
  bool privacyMode = false;
  std::vector<std::string> protectedPaths;
  std::vector<std::string> neverTouch{"desktop.ini", "Thumbs.db", "*.lnk", "*.webloc", "*.alias"};
  std::vector<std::string> excludedExts;
  uint32_t staleDays = 21;
  bool autoInstitutions = true;
  bool notifyMoves = true;
  bool finderMenu = true;
  bool organizeFolders = true;
  bool sortMessyFolders = true;
  uint32_t folderQuietDays = 2;
  bool autoCleanup = true;
  uint64_t stabilitySecs = 20;
  std::string archiveDir;
  bool allowTrash = false;
  bool useAi = true;
  bool splitSalesPurchases = true;
  bool shareUsage = true;
  Theme theme = Theme::Auto;
  bool readExistingDates = true;
  bool remindDates = true;
  std::optional<std::string> acceptedTerms;
  std::optional<int64_t> acceptedAt;
  std::optional<int64_t> lastScan;

  bool operator==(const Settings&) const = default;
};

// The defaults, with the folders resolved against `home`.
Settings default_settings(const std::filesystem::path& home);

// The record's JSON keys, in field order.
std::vector<std::string_view> settings_keys();

// The record as JSON, keys in field order, enumerations as their words.
nlohmann::ordered_json settings_to_json(const Settings& settings);

// Strict reading of a stored record: fails, naming the fault, when the text is not exactly one
// JSON object with well-typed, in-range fields and no repeated key, within the bounds of
// read_bounded_json (its time stays linear in the text). Missing keys take their defaults.
Result<Settings> settings_from_json_text(const std::string& text, const std::filesystem::path& home);

// Reads the stored record (defaults when none or when it is not readable; an unreadable record is
// kept and logged first, see unreadable_settings.h), then fixes the thresholds of older versions.
// Only a database error fails.
Result<Settings> load_settings(const Database& db, const std::filesystem::path& home);

// Writes the record as compact JSON under the key 'settings'.
Status store_settings(const Database& db, const Settings& settings);

}  // namespace quorvel
