#include "engine/apply/recent_use.h"

#include "app/db/connection_lock.h"

namespace quorvel {

UseSnapshot& RecentUse::current(const Database& db) {
  // Aged from the walk's end, so a slow walk on a busy machine still serves the moves that follow
  // it rather than being taken again before each; a file opened during the walk is seen by the next.
  if (!snapshot_ || clock_.uptime_ms() - taken_ms_ > kUseSnapshotMaxAgeMs) {
    without_connection(db, [&] { snapshot_ = UseSnapshot::now(); });
    taken_ms_ = clock_.uptime_ms();
  }
  return *snapshot_;
}

}  // namespace quorvel
