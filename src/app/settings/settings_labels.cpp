/*
 * Turns the JSON keys of settings fields into wording for the user. A constant table pairs keys
 * with labels; settings_label searches it, and reset_settings_sentence calls that for the keys it
 * is given and joins the results into one message. No state is kept between calls.
 */
#include "app/settings/settings_labels.h"

#include <array>
#include <utility>

#include "app/settings/settings.h"

namespace quorvel {
namespace {

// The declared size must follow the number of rows: with too few rows it still compiles and leaves
// empty pairs at the end.
constexpr std::array<std::pair<std::string_view, std::string_view>, 32> kLabels{{
    {"onboarded", "Setup finished"},
    {"watched", "Watched folders"},
    {"mode", "How much Quorvel does by itself"},
    {"autoThreshold", "Moves files by itself when"},
    {"reviewThreshold", "Asks you about files from"},
    {"paused", "Pause"},
    {"renameFiles", "Give vague files better names"},
    {"dateLayout", "Date folders"},
    {"privacyMode", "Privacy mode"},
    {"protectedPaths", "Protected folders"},
    {"neverTouch", "File names never moved"},
    {"excludedExts", "File types never moved"},
    {"staleDays", "Suggest removing old installers after"},
    {"autoInstitutions", "Recognise companies, schools, banks and people"},
    {"notifyMoves", "Notifications"},
    {"finderMenu", "File manager menu"},
    {"organizeFolders", "Move folders too"},
    {"sortMessyFolders", "Sort messy folders"},
    {"folderQuietDays", "Leave folders I'm working in"},
    {"autoCleanup", "Set aside duplicates and unpacked zips by themselves"},
    {"stabilitySecs", "Wait for downloads to finish"},
    {"archiveDir", "The archive"},
    {"allowTrash", "Allow moving things to the Trash"},
    {"useAi", "On-device AI"},
    {"splitSalesPurchases", "Sales and purchases"},
    {"shareUsage", "Anonymous usage count"},
    {"theme", "Appearance"},
    {"readExistingDates", "Find dates in documents I already have"},
    {"remindDates", "Date reminders"},
    {"acceptedTerms", "Accepted terms"},
    {"acceptedAt", "Accepted terms"},
    {"lastScan", "Last check"},
}};

}  // namespace

// A known key gives a view of a literal, but an unknown key gives back the caller's own view, so
// that text must outlive the result.
std::string_view settings_label(std::string_view key) {
  for (const auto& [field, label] : kLabels) {
    if (field == key) return label;
  }
  return key;
}

std::string reset_settings_sentence(const std::vector<std::string>& keys) {
  constexpr std::string_view kPaused = " Organizing is paused until you check them in Preferences.";
  // The count decides, not which keys they are: with 32 fields, 32 keys give the general sentence
  // and 31 go on to the loop.
  if (keys.size() >= settings_keys().size()) {
    return "Quorvel couldn't read your settings and put them all back to their defaults." + std::string(kPaused);
  }
  std::string named;
  for (const std::string& key : keys) {
    const std::string_view label = settings_label(key);
    // This is a substring search, so a new label must not be contained in another one. The keys
    // acceptedTerms, theme, acceptedAt give "Accepted terms, Appearance".
    if (named.find(label) != std::string::npos) continue;  // the two terms fields share one name
    named += (named.empty() ? "" : ", ") + std::string(label);
  }
  return "Quorvel couldn't read these settings and put them back to their defaults: " + named + "." +
         std::string(kPaused);
}

}  // namespace quorvel
