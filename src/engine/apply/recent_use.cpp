#include "engine/apply/recent_use.h"

#include "app/db/connection_lock.h"
#include "engine/folders/open_now.h"

namespace quorvel {
namespace {

// Whether the walk of /proc decides about an item the kernel answered so for: a folder or other
// entry, a file leases cannot tell, or one only read by its programs (maybe this program's own
// helper reading it a moment, which the walk tells from other programs' readers).
bool walk_decides(OpenNow now) { return now == OpenNow::reading || now == OpenNow::unknown; }

}  // namespace

bool RecentUse::renew(const Database& db, const std::filesystem::path& item) {
  // Aged from the walk's end, so a slow walk on a busy machine still serves the moves that follow
  // it rather than being taken again before each; a file opened during the walk is seen by the next.
  const bool fresh = snapshot_ && clock_.uptime_ms() - taken_ms_ <= kUseSnapshotMaxAgeMs;
  if (fresh && snapshot_->walked()) return false;
  if (!walk_decides(open_now(item))) {
    if (!fresh) {
      snapshot_.emplace();
      taken_ms_ = clock_.uptime_ms();
    }
    return false;
  }
  without_connection(db, [&] { snapshot_ = UseSnapshot::now(); });
  taken_ms_ = clock_.uptime_ms();
  return true;
}

std::optional<AskingReason> RecentUse::use_of(const std::filesystem::path& item) {
  if (!snapshot_) snapshot_.emplace();
  switch (open_now(item)) {
    case OpenNow::closed: return snapshot_->editor_lock_of(item);
    case OpenNow::writing: return AskingReason::open_for_writing;
    case OpenNow::reading:
    case OpenNow::unknown: break;
  }
  // Walked by renew for this item; walked here only when a program opened it since.
  return snapshot_->use_of(item);
}

}  // namespace quorvel
