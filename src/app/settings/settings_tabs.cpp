/*
 * Maps a settings key to the id of a Preferences tab by a linear search of a constant table, with
 * a fixed answer when no row matches.
 */
#include "app/settings/settings_tabs.h"

#include <array>
#include <utility>

namespace quorvel {

std::string_view preferences_tab_of(std::string_view key) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 28> kTabs{{
      {"watched", "general"},
      {"mode", "general"},
      {"autoThreshold", "general"},
      {"reviewThreshold", "general"},
      {"paused", "general"},
      {"renameFiles", "general"},
      {"organizeFolders", "general"},
      {"sortMessyFolders", "general"},
      {"splitSalesPurchases", "general"},
      {"theme", "general"},
      {"dateLayout", "organizing"},
      {"folderQuietDays", "organizing"},
      {"stabilitySecs", "organizing"},
      {"useAi", "smart"},
      {"privacyMode", "smart"},
      {"autoInstitutions", "smart"},
      {"readExistingDates", "smart"},
      {"archiveDir", "cleanup"},
      {"allowTrash", "cleanup"},
      {"autoCleanup", "cleanup"},
      {"staleDays", "cleanup"},
      {"protectedPaths", "rules"},
      {"neverTouch", "rules"},
      {"excludedExts", "rules"},
      {"notifyMoves", "alerts"},
      {"finderMenu", "alerts"},
      {"remindDates", "alerts"},
      {"shareUsage", "about"},
  }};
  // Keys are compared exactly, including case. The result views a literal, so it stays valid after
  // the caller's key is gone.
  for (const auto& [field, tab] : kTabs) {
    if (field == key) return tab;
  }
  // The fields onboarded, acceptedTerms, acceptedAt and lastScan have no row and end here, so the
  // caller still gets an existing tab id for them.
  return "general";
}

}  // namespace quorvel
