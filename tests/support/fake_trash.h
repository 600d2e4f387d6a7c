// FakeTrash: a trash in one plain folder, for tests of moving things to the Trash and undoing
// those moves without the user's real trash. Items get the names the real trash gives them and
// are found again by device and inode as there. Thread-safe.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>

#include "platform/trash.h"

namespace quorvel::testing {

// Moves items into one plain folder (none given: every move fails) and records where they came from.
class FakeTrash final : public Trash {
 public:
  explicit FakeTrash(std::filesystem::path folder = {}) : folder_(std::move(folder)) {}

  // Records that the item at place came from original.
  void add(const std::filesystem::path& place, const std::filesystem::path& original);
  // True while the item at place still has a record.
  bool has_record(const std::filesystem::path& place) const;

  std::optional<TrashedItem> locate(const std::filesystem::path& place,
                                    const std::filesystem::path& original) const override;
  bool forget(const TrashedItem& item) const override;
  Result<std::filesystem::path> move_to_trash(const std::filesystem::path& item) const override;
  std::optional<std::filesystem::path> find_interrupted(const std::filesystem::path& original, int64_t device,
                                                        int64_t inode) const override;

 private:
  std::filesystem::path folder_;
  mutable std::mutex mutex_;
  mutable std::map<std::filesystem::path, std::filesystem::path> origins_;
};

}  // namespace quorvel::testing
