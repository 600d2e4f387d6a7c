// Every move the application makes goes through here: nothing is ever replaced (a taken name gets
// the first free "{} ({}){}" variant), a copy between file systems is verified before the source
// goes, folders move only within one file system, and the folders created for a move are recorded
// so that undo can remove them. Called by applying, undo, the image tools and the demo on the
// caller's thread; takes no lock.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/fsops/temporary_copy.h"
#include "platform/result.h"
#include "util/paths/next_free_path.h"

namespace quorvel {

// Where a moved file or folder now is, and the folders created for the move (outermost first).
// The note is a sentence for history; applying fills it in, the moves leave it empty.
struct MoveOutcome {
  std::filesystem::path final_path;
  std::vector<std::filesystem::path> created_dirs;
  std::optional<std::string> note;
};

// The two decisions a test can take over: which free name an attempt aims at (to let another
// writer take it first), and whether a copy between file systems matches its source.
struct MoveSeams {
  std::function<std::filesystem::path(const std::filesystem::path&)> free_path = next_free_path;
  std::function<bool(const std::filesystem::path& src, const std::filesystem::path& copy)> copy_matches =
      copy_matches_source;
};

// Moves a file to wanted, or to its first free variant when wanted is taken, and answers the final
// path. Same file system: one no-replace rename (or a hard link and the removal of src). Otherwise:
// a copy through a temporary name, verified by BLAKE3 before src is removed. After any failure src
// is untouched and no temporary file is left. Errors: "Could not move to {target}" over the cause
// ("Copy verification failed — original kept" when the copy did not match), or
// "Could not find a free name next to {wanted}" after 100 taken names.
Result<std::filesystem::path> move_file_to(const std::filesystem::path& src, const std::filesystem::path& wanted,
                                           const MoveSeams& seams = {});

// Moves a whole folder to wanted or its first free variant (never merged with an existing folder)
// and answers the final path. Errors: "This folder is on a different drive — Quorvel only moves
// folders within the same drive" (folders are never copied), "Could not move to {target}" over the
// cause, "Could not find a free name next to {wanted}".
Result<std::filesystem::path> move_folder_to(const std::filesystem::path& src, const std::filesystem::path& wanted,
                                             const MoveSeams& seams = {});

// The name `src` gets on disk when it is to be called `name`: the sanitised name, except that a
// name that is the item's own keeps the item's bytes, so a name that is not valid UTF-8 is not
// rewritten by moving (its text form only serves matching and showing).
std::string name_on_disk(const std::filesystem::path& src, const std::string& name);

// Moves a file into folder under its name on disk (name_on_disk), creating the folder (and its parents) when
// missing. Errors: file_gone() (kind gone) when src is not there, the errors of
// create_missing_folders and move_file_to; on a failed move the created folders are removed again.
Result<MoveOutcome> move_file_into_folder(const std::filesystem::path& src, const std::filesystem::path& folder,
                                          const std::string& name, const MoveSeams& seams = {});

}  // namespace quorvel
