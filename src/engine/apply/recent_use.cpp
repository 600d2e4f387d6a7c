#include "engine/apply/recent_use.h"

#include "app/db/connection_lock.h"
#include "engine/folders/open_now.h"

namespace quorvel {

void RecentUse::renew(const Database& db) {
  // Aged from the walk's end, so a slow walk on a busy machine still serves the moves that follow
  // it rather than being taken again before each; a file opened during the walk is seen by the next.
  if (!snapshot_ || clock_.uptime_ms() - taken_ms_ > kUseSnapshotMaxAgeMs) {
    without_connection(db, [&] { snapshot_ = UseSnapshot::now(); });
    taken_ms_ = clock_.uptime_ms();
  }
}

std::optional<AskingReason> RecentUse::use_of(const std::filesystem::path& item) {
  if (!snapshot_) snapshot_ = UseSnapshot::now();
  switch (open_now(item)) {
    case OpenNow::closed: return snapshot_->editor_lock_of(item);
    case OpenNow::writing: return AskingReason::open_for_writing;
    // A reader may be this program's own helper reading the file for it a moment; the walk, which
    // tells other programs' readers, decides.
    case OpenNow::reading:
    case OpenNow::unknown: break;
  }
  return snapshot_->use_of(item);
}

}  // namespace quorvel
