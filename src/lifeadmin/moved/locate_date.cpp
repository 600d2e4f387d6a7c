/*
 * Runs the moved-document pipeline for a single deadline: pick the candidate, build the roots,
 * search, relink. The lock is held in two short scopes, so the search works on copies of the
 * settings and the candidate.
 */
#include "lifeadmin/moved/locate_date.h"

#include <algorithm>

#include "lifeadmin/iso_date.h"
#include "lifeadmin/moved/moved_documents.h"

namespace quorvel {

Result<std::optional<std::string>> locate_date(AppState& state, int64_t id, const std::filesystem::path& home,
                                               const Clock& clock, const DesktopSearch& desktop_search,
                                               const CloudPlaceholders& placeholders) {
  const Settings settings = state.current_settings();
  std::vector<MissingDocument> candidates;
  {
    DbGuard db = state.lock_db();
    // Stamps every missing document of the window, not only the one asked for.
    auto missing = missing_deadline_documents(*db, local_today(clock), true, clock);
    if (!missing) return missing.error();
    // Ids are compared here, so an id that is dismissed, too old or not missing leaves the list
    // empty.
    std::copy_if(missing->begin(), missing->end(), std::back_inserter(candidates),
                 [&](const MissingDocument& c) { return c.id == id; });
  }
  const auto roots = moved_document_roots(home, settings.watched, candidates);
  const auto moves = find_moved_documents(candidates, roots, home, desktop_search, placeholders);
  {
    DbGuard db = state.lock_db();
    if (auto relinked = relink_moved_deadlines(*db, moves); !relinked) return relinked.error();
  }
  if (moves.empty()) return std::optional<std::string>();
  // One candidate yields at most one move, so the first is the only one.
  return std::optional<std::string>(moves.front().new_path);
}

}  // namespace quorvel
