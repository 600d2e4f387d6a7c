// What the user's other programs use, as a batch of moves asks it right before each move. A regular
// file is asked of the kernel at that moment (engine/folders/open_now.h), exactly, mappings
// included. A folder, and a file the kernel cannot answer for or others have open only to read, is
// judged on a walk of /proc that serves the moves following it for at most kUseSnapshotMaxAgeMs
// and is taken with the shared connection let go, so a batch of thousands of items neither walks
// /proc once per item nor keeps status and the views waiting meanwhile; a program opening such an
// item is seen once it has had it open that long (plus one walk) before its move. The walk is
// taken only for an item that needs it: a batch of files nobody has open walks none. Editors' lock
// files are read from folder listings kept as long.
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

  // Call it with what is to move read, before asking use_of about `item`: drops lock listings
  // older than the bound and, when the item needs a walk of /proc and the last one is older than
  // the bound (or none was taken), walks with the connection let go. True when it walked: what was
  // read under the connection may have gone stale meanwhile and is to be read again.
  bool renew(const Database& db, const std::filesystem::path& item);

  // How another program uses the item now (as UseSnapshot::use_of); none when nothing does.
  std::optional<AskingReason> use_of(const std::filesystem::path& item);

 private:
  const Clock& clock_;
  std::optional<UseSnapshot> snapshot_;
  int64_t taken_ms_ = 0;
};

}  // namespace quorvel
