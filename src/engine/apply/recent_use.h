// What the user's other programs use, as a batch of moves asks it right before each move. A regular
// file is asked of the kernel at that moment (engine/folders/open_now.h), exactly, mappings
// included. A folder, and a file the kernel cannot answer for, is judged on a walk of /proc that
// serves the moves following it for at most kUseSnapshotMaxAgeMs and is taken with the shared
// connection let go, so a batch of thousands of items neither walks /proc once per item nor keeps
// status and the views waiting meanwhile; a program opening such an item is seen once it has had it
// open that long (plus one walk) before its move. Editors' lock files are read from the folder
// listings kept with the walk.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

#include "app/db/sqlite.h"
#include "engine/folders/in_use.h"
#include "platform/clock.h"

namespace quorvel {

inline constexpr int64_t kUseSnapshotMaxAgeMs = 200;

class RecentUse {
 public:
  explicit RecentUse(const Clock& clock) : clock_(clock) {}

  // Walks /proc again when the last walk is older than the bound. Call it before reading what is to
  // move: the connection may be let go meanwhile, and what was read under it could go stale.
  void renew(const Database& db);

  // How another program uses the item now (as UseSnapshot::use_of); none when nothing does.
  std::optional<AskingReason> use_of(const std::filesystem::path& item);

 private:
  const Clock& clock_;
  std::optional<UseSnapshot> snapshot_;
  int64_t taken_ms_ = 0;
};

}  // namespace quorvel
