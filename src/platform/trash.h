// Trash: the desktop's trash can, behind one interface so that moving things to the Trash and
// undoing those moves can be tested without the user's real trash. FreedesktopTrash is the real one
// (the home trash and the volumes' ".Trash-<uid>" folders); tests use FakeTrash (tests/support).
// All implementations are thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/result.h"
#include "platform/clock.h"

namespace quorvel {

// An item in the trash, found at its place there, with the trash's own record of it (a
// ".trashinfo" file) when the trash keeps one.
struct TrashedItem {
  std::filesystem::path place;
  std::optional<std::filesystem::path> record;
};

class Trash {
 public:
  virtual ~Trash() = default;
  // The item at `place`. None when the trash's record says that what lies there now came from
  // somewhere other than `original` (the trash was emptied and the name used again). An item
  // the trash keeps no record of is taken as it is. Does not look whether anything is at place.
  virtual std::optional<TrashedItem> locate(const std::filesystem::path& place,
                                            const std::filesystem::path& original) const = 0;
  // Drops the record of an item that has left the trash, so the trash no longer lists it.
  // False when a record was there and could not be removed.
  virtual bool forget(const TrashedItem& item) const = 0;
  // Moves the item (a link is moved as the link) into the trash on its own volume, never by
  // copying; answers its place there, or the system's description of why it could not.
  virtual Result<std::filesystem::path> move_to_trash(const std::filesystem::path& item) const = 0;
  // Settles a move of `original` into the trash that a kill may have cut short: answers the item
  // (found by device and inode in the trash move_to_trash would use) when it got there; a record
  // naming `original`, or left empty under its name, with no item beside it is dropped.
  virtual std::optional<std::filesystem::path> find_interrupted(const std::filesystem::path& original, int64_t device,
                                                                int64_t inode) const = 0;

  // The process-wide real trash for finding and forgetting items; it moves nothing into the
  // trash, because it knows no home trash (build a FreedesktopTrash with one for that).
  static const Trash& system();
};

// The freedesktop.org trash: an item lies in "<trash>/files/<name>" and its record in
// "<trash>/info/<name>.trashinfo", whose "Path=" names where it came from (percent-encoded;
// relative paths start at the folder that holds the trash). Items go to the home trash when it
// lies on their volume, else to "<volume top>/.Trash-<uid>"; the record is written and flushed
// before the item moves, and dropped again when the move fails.
class FreedesktopTrash final : public Trash {
 public:
  FreedesktopTrash() = default;
  // `home_trash` is "$XDG_DATA_HOME/Trash"; the clock stamps the records' DeletionDate.
  FreedesktopTrash(std::filesystem::path home_trash, const Clock& clock)
      : home_trash_(std::move(home_trash)), clock_(&clock) {}

  std::optional<TrashedItem> locate(const std::filesystem::path& place,
                                    const std::filesystem::path& original) const override;
  bool forget(const TrashedItem& item) const override;
  Result<std::filesystem::path> move_to_trash(const std::filesystem::path& item) const override;
  std::optional<std::filesystem::path> find_interrupted(const std::filesystem::path& original, int64_t device,
                                                        int64_t inode) const override;

 private:
  std::filesystem::path home_trash_;
  const Clock* clock_ = nullptr;
};

}  // namespace quorvel
