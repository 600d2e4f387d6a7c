#include "space/archive_trash.h"

#include <fmt/format.h>

#include "util/home_path.h"
#include "util/paths/folder_entries.h"

namespace quorvel {

Result<ArchiveTrashOutcome> trash_archive_contents(const Settings& settings, const std::filesystem::path& home,
                                                   const Trash& trash) {
  if (!settings.allowTrash) return fail("Moving to Trash is turned off. Enable it in Preferences → Protection first.");
  ArchiveTrashOutcome outcome;
  for (const auto& entry : list_folder_entries(expand_home_path(settings.archiveDir, home))) {
    outcome.tried += 1;
    auto moved = trash.move_to_trash(entry);
    if (moved) {
      outcome.moved += 1;
    } else if (outcome.first_failure.empty()) {
      outcome.first_failure = moved.error().message;
    }
  }
  return outcome;
}

std::optional<std::string> archive_trash_failure_text(const ArchiveTrashOutcome& outcome) {
  if (outcome.moved == outcome.tried) return std::nullopt;
  return fmt::format("Couldn't move {} of {} items to the Trash: {}", outcome.tried - outcome.moved, outcome.tried,
                     outcome.first_failure);
}

}  // namespace quorvel
