// The disk-space scan's process-wide flags: whether a scan is running, and the request to stop it.
// The interface sets the cancel flag at any time; the scan's folder walk reads it.
#pragma once

#include <atomic>

namespace quorvel {

std::atomic<bool>& storage_scan_running();
std::atomic<bool>& storage_scan_cancel();

}  // namespace quorvel
