/*
 * Holds two process-wide atomic flags, each a function-local static that starts out false.
 */
#include "space/storage_scan_flags.h"

namespace quorvel {

std::atomic<bool>& storage_scan_running() {
  static std::atomic<bool> flag{false};
  return flag;
}

std::atomic<bool>& storage_scan_cancel() {
  static std::atomic<bool> flag{false};
  return flag;
}

}  // namespace quorvel
