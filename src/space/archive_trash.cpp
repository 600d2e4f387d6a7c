#include "space/archive_trash.h"

#include <fmt/format.h>

#include "engine/ledger/journalled_trash_move.h"
#include "util/home_path.h"
#include "util/paths/folder_entries.h"

namespace quorvel {
namespace {

// An entry's move, journalled without a session: nothing records it once it is done (nor when
// start-up settles it).
FileIntent archive_entry_intent(const std::filesystem::path& entry) {
  FileIntent intent;
  intent.action.kind = ActionKind::trash;
  intent.action.src = entry.string();
  intent.item = entry.string();
  return intent;
}

}  // namespace

Result<ArchiveTrashOutcome> trash_archive_contents(const Database& db, const Settings& settings,
                                                   const std::filesystem::path& home, const Trash& trash) {
  if (!settings.allowTrash) return fail("Moving to Trash is turned off. Enable it in Preferences → Protection first.");
  ArchiveTrashOutcome outcome;
  const PlaceRoots places{home};
  for (const auto& entry : list_folder_entries(expand_home_path(settings.archiveDir, home))) {
    outcome.tried += 1;
    // An intent left behind when its drop fails is settled at the next start: the entry is in the Trash.
    auto moved = move_to_trash_journalled(db, places, archive_entry_intent(entry), trash,
                                          [](const std::filesystem::path&) { return Status{}; });
    if (!moved) {
      if (outcome.first_failure.empty()) outcome.first_failure = moved.error().message;
      continue;
    }
    outcome.moved += 1;
  }
  db.truncate_journal();  // after a batch the log holds no disk space
  return outcome;
}

std::optional<std::string> archive_trash_failure_text(const ArchiveTrashOutcome& outcome) {
  if (outcome.moved == outcome.tried) return std::nullopt;
  return fmt::format("Couldn't move {} of {} items to the Trash: {}", outcome.tried - outcome.moved, outcome.tried,
                     outcome.first_failure);
}

}  // namespace quorvel
