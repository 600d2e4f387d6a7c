#include "engine/apply/recent_use.h"

#include "app/db/connection_lock.h"

namespace quorvel {

UseSnapshot& RecentUse::current(const Database& db) {
  // Aged from before the walk: a program that opens a file during it may be missed by it.
  const int64_t now = clock_.uptime_ms();
  if (!snapshot_ || now - taken_ms_ > kUseSnapshotMaxAgeMs) {
    without_connection(db, [&] { snapshot_ = UseSnapshot::now(); });
    taken_ms_ = now;
  }
  return *snapshot_;
}

}  // namespace quorvel
