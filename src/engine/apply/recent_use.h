// What the user's other programs have open, as a batch of moves asks it before each move. One walk
// of /proc serves the moves that follow it for at most kUseSnapshotMaxAgeMs and is taken with the
// shared connection let go, so a batch of thousands of files neither walks /proc once per file nor
// keeps status and the views waiting meanwhile. Whatever the snapshot shows in use is held; a file a
// program opens later is seen by the next snapshot, so it is held once it has been open that long
// (plus one walk) before its move.
#pragma once

#include <cstdint>
#include <optional>

#include "app/db/sqlite.h"
#include "engine/folders/in_use.h"
#include "platform/clock.h"

namespace quorvel {

inline constexpr int64_t kUseSnapshotMaxAgeMs = 200;

class RecentUse {
 public:
  explicit RecentUse(const Clock& clock) : clock_(clock) {}

  // The snapshot, taken again first when it is older than the bound. Ask it before reading what is
  // to move: the connection may be let go meanwhile, and what was read under it could go stale.
  UseSnapshot& current(const Database& db);

 private:
  const Clock& clock_;
  std::optional<UseSnapshot> snapshot_;
  int64_t taken_ms_ = 0;
};

}  // namespace quorvel
