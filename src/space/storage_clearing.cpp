/*
 * Moves chosen findings of the last scan to the Trash and keeps the ledger and the kept scan in
 * step with the disk. For each path, clear_storage_items finds the kept finding, has `refusal`
 * check it against the disk and the settings, moves it under a journal entry and then trims the
 * scan. A refused or failed item is listed with its reason and the batch goes on. The session in
 * the ledger is created for the first item that passes, and dropped again if nothing moved.
 */
#include "space/storage_clearing.h"

#include <fmt/format.h>
#include <sys/stat.h>

#include <nlohmann/json.hpp>

#include "app/log/app_log.h"
#include "engine/fsops/source_identity.h"
#include "engine/known_folders/protection.h"
#include "engine/ledger/intent_journal.h"
#include "engine/ledger/journalled_trash_move.h"
#include "engine/ledger/ledger.h"
#include "space/kept_scan_trim.h"
#include "space/regenerable_folder.h"
#include "util/home_path.h"
#include "util/paths/file_name_text.h"
#include "util/text/unicode_text.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

const char* category_of(FindingGroup group) {
  switch (group) {
    case FindingGroup::Caches: return "App cache";
    case FindingGroup::Developer: return "Developer files";
    case FindingGroup::Projects: return "Project packages";
    case FindingGroup::Files: return "Large file";
  }
  // Reached only by a value outside the enumerators above; without a default case, compilers can
  // warn when a new group is not handled.
  return "App cache";
}

std::string moved_label(uint64_t count) {
  const std::string items = count == 1 ? "1 item" : fmt::format("{} items", count);
  return fmt::format("Moved {} to the {}", items, "Trash");
}

// The pointer leads into the report's own lists, so it is good only until one of them changes, as
// trim_kept_scan does.
const StorageFinding* find_finding(const StorageReport& report, const std::string& path) {
  for (const auto* list : {&report.findings, &report.big_files}) {
    for (const auto& finding : *list) {
      if (finding.path == path) return &finding;
    }
  }
  return nullptr;
}

// Tested both ways, because moving a folder takes along what is inside it: protecting ~/a/b must
// stop both ~/a/b/c and ~/a.
bool either_inside(const fs::path& a, const fs::path& b) {
  return relative_inside(a, b).has_value() || relative_inside(b, a).has_value();
}

// True when a folder between home and the item is now a link (the item's real parent is not
// where the scan saw it), so the move would leave the scanned tree.
bool parent_left_the_tree(const fs::path& home, const fs::path& relative) {
  // The added "." makes home itself the parent, so home's real path comes from the same function
  // as the item's.
  const auto real_home = real_parent_folder(home / ".");
  const auto real_parent = real_parent_folder(home / relative);
  // For a/b/x below the real home /h the parent must be /h/a/b. If `a` now links to /other, it
  // resolves to /other/b and the item is refused. A path that cannot be resolved is refused too.
  return !real_home || !real_parent || *real_parent != *real_home / relative.parent_path();
}

// How much must still match depends on the kind. A plain folder only has to be a folder still, a
// developer folder must pass the detection on disk again, and a file must keep its size and
// modification time.
bool check_still_holds(const FindingCheck& check, const fs::path& path, const struct stat& info) {
  switch (check.kind) {
    case FindingCheck::Kind::Folder: return S_ISDIR(info.st_mode);
    case FindingCheck::Kind::DevFolder: return S_ISDIR(info.st_mode) && detect_regenerable_folder(path).has_value();
    case FindingCheck::Kind::File: {
      // A time before 1970 becomes none, which equals only a check that holds none as well.
      const std::optional<int64_t> modified =
          info.st_mtim.tv_sec >= 0 ? std::optional<int64_t>(info.st_mtim.tv_sec) : std::nullopt;
      return S_ISREG(info.st_mode) && static_cast<uint64_t>(info.st_size) == check.size && modified == check.modified;
    }
  }
  return false;
}

constexpr std::string_view kShortcutNow = "It's a shortcut now, so Quorvel left it alone.";

// Why the item must stay where it is, checked in this order; none when it may go.
std::optional<std::string> refusal(const Settings& settings, const ProtectionMatcher& matcher, const fs::path& home,
                                   const StorageFinding& finding) {
  const fs::path path(finding.path);
  struct stat info {};
  // lstat describes the item itself and does not follow a link, so the next line can see a link
  // that has taken the item's place. The same `info` serves the final check.
  if (::lstat(path.c_str(), &info) != 0) return std::string(kTrashItemGone);
  if (S_ISLNK(info.st_mode)) return std::string(kShortcutNow);
  const auto relative = relative_inside(path, home);
  if (!relative) return "It's outside your home folder.";
  // Counts the path parts below home: ~/Documents has 1 and is refused, ~/Documents/old has 2 and
  // may go on.
  if (std::distance(relative->begin(), relative->end()) < 2) {
    return "Quorvel never removes a folder at the top of your home folder.";
  }
  if (parent_left_the_tree(home, *relative)) return std::string(kShortcutNow);
  // Only the item's own name is tested here, in lower case, not the folders above it.
  if (protection_matcher_matches(matcher.never_touch, lower_case(file_name_text(path)))) {
    return "It matches one of your never-touch patterns.";
  }
  for (const auto& folder : matcher.protected_folders) {
    if (either_inside(path, folder)) return "It's in a folder you protected.";
  }
  if (either_inside(path, expand_home_path(settings.archiveDir, home))) {
    return "It's part of the Quorvel Archive. Empty the archive from Cleanup instead.";
  }
  // One direction only, unlike the two checks above: an item inside a watched folder may go, but a
  // folder that contains a watched one may not.
  for (const auto& watched : settings.watched) {
    if (relative_inside(expand_home_path(watched, home), path)) return "A folder Quorvel watches is inside it.";
  }
  if (!check_still_holds(finding.check, path, info)) return "It changed since the scan. Scan again to check it.";
  return std::nullopt;
}

NewAction trash_action(const std::string& session_id, const StorageFinding& finding) {
  NewAction action;
  action.session_id = session_id;
  action.kind = ActionKind::trash;
  action.src = finding.path;
  action.category = category_of(finding.group);
  action.size = static_cast<int64_t>(finding.bytes);
  if (!finding.detail.empty()) action.note = finding.detail;
  return action;
}

// Moves the item to the Trash, journalled first so that a kill between the move and its record is
// settled at the next start; answers its place there. A failed record is logged: the item still
// counts as moved.
Result<fs::path> move_journalled(const Database& db, const PlaceRoots& places, const std::string& session_id,
                                 const StorageFinding& finding, const ClearingSeams& seams) {
  FileIntent intent;
  intent.action = trash_action(session_id, finding);
  intent.item = finding.path;
  // The record needs the item's place in the Trash, which is known only once it has moved, so
  // recording is handed over as a callback. Its failure arrives in `recorded`, apart from a
  // failure of the move.
  auto moved = move_to_trash_journalled(db, places, intent, seams.trash, [&](const fs::path& place) {
    return record_intent_action(db, intent, place, seams.clock);
  });
  if (!moved) return moved.error();
  if (!moved->recorded) {
    write_app_log(fmt::format("moved {} to the {} but couldn't record it: {}", finding.path, "Trash",
                              moved->recorded.error().message));
  }
  return moved->place;
}

// The kept scan forgets the item and its sizes.
void trim_kept_scan(StoredScan& scan, const StorageFinding& finding) {
  const auto relative = relative_inside(fs::path(finding.path), scan.home);
  // Copied out first, because `finding` refers to an element of one of the lists filtered below
  // and must not be read after that.
  const bool is_folder = finding.kind == FileKind::Folder;
  const uint64_t bytes = finding.bytes;
  const uint64_t items = finding.items;
  const std::string path = finding.path;  // the finding itself is about to go
  drop_findings_for_path(scan.report.findings, path);
  drop_findings_for_path(scan.report.big_files, path);
  if (relative) subtract_from_folder_tree(scan.tree, *relative, is_folder, bytes, items);
  // Taken from the root, which the walk has just lowered, so the report's totals and the tree
  // agree.
  scan.report.home_bytes = scan.tree.bytes;
  scan.report.files = scan.tree.items;
}

}  // namespace

nlohmann::ordered_json trash_outcome_json(const TrashOutcome& outcome) {
  auto failed = nlohmann::ordered_json::array();
  for (const auto& item : outcome.failed) failed.push_back({{"name", item.name}, {"reason", item.reason}});
  // Without a session the key is still written, with the value null.
  return {{"sessionId", outcome.session_id ? nlohmann::ordered_json(*outcome.session_id) : nlohmann::ordered_json()},
          {"done", outcome.done},
          {"bytes", outcome.bytes},
          {"failed", std::move(failed)}};
}

Result<TrashOutcome> clear_storage_items(AppState& state, const ClearingSeams& seams, const std::vector<std::string>& paths) {
  // One copy of the settings serves the whole batch, so a change made meanwhile does not apply
  // halfway through.
  const Settings settings = state.current_settings();
  if (!settings.allowTrash) {
    return fail("Moving things to the Trash is turned off. You can allow it in Preferences → Protection.");
  }
  // The database lock is taken before the kept scan's, and both are held until the function
  // returns. Code that needs both must take them in this order, or the two could wait for each
  // other.
  DbGuard db = state.lock_db();
  auto kept = seams.kept.lock();
  if (!kept.scan) return fail(std::string(kScanFirst));
  StoredScan& scan = *kept.scan;
  const ProtectionMatcher matcher = build_protection_matcher(settings, seams.home);
  const PlaceRoots places{seams.home};
  TrashOutcome outcome;
  for (const auto& path : paths) {
    const std::string name = file_name_text(path).empty() ? path : file_name_text(path);
    // Looked up afresh for each path, because the previous round may have changed the lists. A
    // path given twice is moved once; the second time it is no longer found and is reported as
    // failed.
    const StorageFinding* found = find_finding(scan.report, path);
    if (!found) {
      outcome.failed.push_back({name, "It wasn't in the last scan. Scan again first."});
      continue;
    }
    if (auto reason = refusal(settings, matcher, scan.home, *found)) {
      outcome.failed.push_back({name, std::move(*reason)});
      continue;
    }
    // Waiting for an item that passes means a batch of refusals leaves no session behind. If
    // creating it fails, returning at once loses nothing, since no item has moved yet.
    if (!outcome.session_id) {
      auto session = create_session(*db, SessionKind::trash, "Moved to the Trash", seams.clock);
      if (!session) return session.error();
      outcome.session_id = std::move(*session);
    }
    auto place = move_journalled(*db, places, *outcome.session_id, *found, seams);
    if (!place) {
      outcome.failed.push_back({name, place.error().message});
      continue;
    }
    outcome.done += 1;
    // Must come before the trim, which removes the finding that `found` points to.
    outcome.bytes += found->bytes;
    trim_kept_scan(scan, *found);
  }
  // Happens when items passed the checks but every move failed. Resetting the id lets the caller
  // see that there is no session, and skips the relabelling below.
  if (outcome.session_id && outcome.done == 0) {
    auto removed = drop_session_if_empty(*db, *outcome.session_id);
    if (!removed) return removed.error();
    outcome.session_id.reset();
  }
  if (outcome.session_id) {
    // The final label needs the number of items that really moved: with 3 of 5 done it reads
    // "Moved 3 items to the Trash".
    auto labelled = relabel_session(*db, *outcome.session_id, moved_label(outcome.done));
    if (!labelled) return labelled.error();
  }
  db->truncate_journal();  // after a batch the log holds no disk space
  return outcome;
}

}  // namespace quorvel
