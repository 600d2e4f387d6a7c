// Trash: the desktop's trash can, behind one interface so that undoing a move to the Trash can be
// tested without the user's real trash. FreedesktopTrash is the real one (the home trash and the
// volumes' ".Trash-<uid>" folders); FakeTrash is for tests. All implementations are thread-safe.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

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

  // The process-wide real trash.
  static const Trash& system();
};

// The freedesktop.org trash: an item lies in "<trash>/files/<name>" and its record in
// "<trash>/info/<name>.trashinfo", whose "Path=" names where it came from (percent-encoded;
// relative paths start at the folder that holds the trash).
class FreedesktopTrash final : public Trash {
 public:
  std::optional<TrashedItem> locate(const std::filesystem::path& place,
                                    const std::filesystem::path& original) const override;
  bool forget(const TrashedItem& item) const override;
};

class FakeTrash final : public Trash {
 public:
  // Records that the item at place came from original.
  void add(const std::filesystem::path& place, const std::filesystem::path& original);
  // True while the item at place still has a record.
  bool has_record(const std::filesystem::path& place) const;

  std::optional<TrashedItem> locate(const std::filesystem::path& place,
                                    const std::filesystem::path& original) const override;
  bool forget(const TrashedItem& item) const override;

 private:
  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, std::filesystem::path> origins_;
};

}  // namespace quorvel
