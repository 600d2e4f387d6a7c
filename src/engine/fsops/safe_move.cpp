/*
 * Moves files and folders onto free names by trying again whenever a name turns out to be taken.
 * The public functions hand one attempt to move_with_free_name, which asks for a free path, runs
 * the attempt and acts on its kind. A file goes by rename, then hard link, then verified copy; a
 * folder only by rename. The kernel calls themselves refuse a taken name, so the earlier look for
 * a free one is just a first guess. Failure paths keep errno before cleaning up, since the
 * clean-up calls can overwrite it.
 */
#include "engine/fsops/safe_move.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "engine/fsops/created_folders.h"
#include "engine/fsops/file_gone.h"
#include "platform/os_error.h"
#include "util/paths/file_name_text.h"
#include "util/paths/sanitize_file_name.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

namespace fs = std::filesystem;

// Bounds the loop in move_with_free_name, which would otherwise never end if each chosen name kept
// being taken.
constexpr int kMaxAttempts = 100;

// One attempt either places the item, finds its target taken (the next attempt picks a new free
// name), fails for good (reported as a failed move to that target), or is refused outright.
struct Attempt {
  enum class Kind { placed, taken, failed, refused } kind;
  Error error;
  static Attempt placed() { return {Kind::placed, {}}; }
  static Attempt taken() { return {Kind::taken, {}}; }
  static Attempt failed(Error error) { return {Kind::failed, std::move(error)}; }
  static Attempt refused(Error error) { return {Kind::refused, std::move(error)}; }
};

// The kernel checks and renames in one step, so no other writer can get in between. On false,
// errno is left for the caller, which tells EEXIST from the rest.
bool rename_no_replace(const fs::path& from, const fs::path& to) {
  return ::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0;
}

// Fails with EEXIST when the name exists. With flags 0 a symbolic link is linked as itself and not
// followed.
bool hard_link(const fs::path& from, const fs::path& to) {
  return ::linkat(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), 0) == 0;
}

// src is already linked at target: drop the old name, or undo the link when that fails.
Attempt finish_link(const fs::path& src, const fs::path& target) {
  if (::unlink(src.c_str()) == 0) return Attempt::placed();
  const int error = errno;
  ::unlink(target.c_str());
  return Attempt::failed(os_error(error));
}

// Puts the verified temporary copy at target without replacing anything.
Attempt place_copy(const fs::path& tmp, const fs::path& target) {
  if (hard_link(tmp, target)) {
    // Both names now lead to the same inode, so removing the temporary one leaves the content at
    // target.
    if (::unlink(tmp.c_str()) == 0) return Attempt::placed();
    const int error = errno;
    ::unlink(target.c_str());
    return Attempt::failed(os_error(error, Place::target));
  }
  if (errno == EEXIST) {
    ::unlink(tmp.c_str());
    return Attempt::taken();
  }
  // A file system without hard links: the no-replace rename does the same job.
  if (rename_no_replace(tmp, target)) return Attempt::placed();
  const int error = errno;
  ::unlink(tmp.c_str());
  return error == EEXIST ? Attempt::taken() : Attempt::failed(os_error(error, Place::target));
}

// The source is removed last, after the copy has matched and has its final name. When the name was
// taken, place_copy has dropped the temporary file, so the next attempt copies the whole content
// again.
Attempt copy_across(const fs::path& src, const fs::path& target, const MoveSeams& seams) {
  auto tmp = copy_to_temporary(src, target.parent_path());
  if (!tmp) return Attempt::failed(tmp.error());
  if (!seams.copy_matches(src, *tmp)) {
    ::unlink(tmp->c_str());
    return Attempt::failed(fail("Copy verification failed — original kept"));
  }
  const Attempt placed = place_copy(*tmp, target);
  if (placed.kind != Attempt::Kind::placed) return placed;
  // If the source cannot be removed, the new file is taken away again, so that the move does not
  // end with two copies.
  if (::unlink(src.c_str()) == 0) return placed;
  const int error = errno;
  ::unlink(target.c_str());
  return Attempt::failed(os_error(error));
}

Attempt move_file_once(const fs::path& src, const fs::path& target, const MoveSeams& seams) {
  if (rename_no_replace(src, target)) return Attempt::placed();
  // A taken name must stop the attempt here: going on to the link or the copy could only meet the
  // same name again.
  if (errno == EEXIST) return Attempt::taken();
  // Reached for any other error, such as EXDEV or a file system that does not know the no-replace
  // flag. Across file systems the link fails as well, and the copy is what remains.
  if (hard_link(src, target)) return finish_link(src, target);
  if (errno == EEXIST) return Attempt::taken();
  return copy_across(src, target, seams);
}

Attempt move_folder_once(const fs::path& src, const fs::path& target) {
  // Creating the empty folder claims the name; the rename may replace only that empty folder.
  if (::mkdir(target.c_str(), 0777) != 0) {
    return errno == EEXIST ? Attempt::taken() : Attempt::failed(os_error(errno, Place::target));
  }
  // rename replaces a folder only while it is empty. If another program has put something into the
  // claimed folder, the call fails, rmdir leaves that content alone, and the attempt counts as
  // taken.
  if (::rename(src.c_str(), target.c_str()) == 0) return Attempt::placed();
  const int error = errno;
  ::rmdir(target.c_str());
  if (error == EXDEV) {
    return Attempt::refused(fail("This folder is on a different drive — Quorvel only moves folders within the same drive"));
  }
  if (error == EEXIST || error == ENOTEMPTY) return Attempt::taken();
  return Attempt::failed(os_error(error));
}

// A taken outcome matches none of the tests in the loop and so leads to the next round, with a
// newly chosen name. A failed one is wrapped with the target it aimed at, while a refused one
// keeps its own sentence.
template <typename MoveOnce>
Result<fs::path> move_with_free_name(const fs::path& wanted, const MoveSeams& seams, MoveOnce move_once) {
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    const fs::path target = seams.free_path(wanted);
    Attempt outcome = move_once(target);
    if (outcome.kind == Attempt::Kind::placed) return target;
    if (outcome.kind == Attempt::Kind::failed) return wrap("Could not move to " + path_text(target), outcome.error);
    if (outcome.kind == Attempt::Kind::refused) return outcome.error;
  }
  return fail("Could not find a free name next to " + path_text(wanted));
}

}  // namespace

std::string name_on_disk(const fs::path& src, const std::string& name) {
  const std::string own = src.filename().native();
  const std::string clean = sanitize_file_name(name);
  // The raw bytes are kept only if both hold: they are not valid UTF-8, and they clean to the same
  // text as the wanted name. A valid name is cleaned even when the item keeps it.
  return !utf8::is_valid(own) && sanitize_file_name(own) == clean ? own : clean;
}

Result<fs::path> move_file_to(const fs::path& src, const fs::path& wanted, const MoveSeams& seams) {
  return move_with_free_name(wanted, seams, [&](const fs::path& target) { return move_file_once(src, target, seams); });
}

Result<fs::path> move_folder_to(const fs::path& src, const fs::path& wanted, const MoveSeams& seams) {
  return move_with_free_name(wanted, seams, [&](const fs::path& target) { return move_folder_once(src, target); });
}

Result<MoveOutcome> move_file_into_folder(const fs::path& src, const fs::path& folder, const std::string& name,
                                          const MoveSeams& seams) {
  std::error_code error;
  // Looked up before any folder is made, so a missing source leaves nothing to remove. The link
  // itself is examined, so a dangling link still counts as present.
  if (fs::symlink_status(src, error).type() == fs::file_type::not_found) return file_gone();
  const std::string clean = name_on_disk(src, name);
  auto created = create_missing_folders(folder);
  if (!created) return created.error();
  auto final_path = move_file_to(src, folder / clean, seams);
  if (!final_path) {
    // Takes away only what this call created; folders that were there before are not in the list.
    remove_created_folders(*created);
    return final_path.error();
  }
  return MoveOutcome{std::move(*final_path), std::move(*created), std::nullopt};
}

}  // namespace quorvel
