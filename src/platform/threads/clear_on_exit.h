// ClearOnExit: clears a job's running flag however the job ends (a return or an exception), so
// a flag that keeps a second run out never stays set after its run. Owned by the running job.
#pragma once

#include <atomic>

namespace quorvel {

class ClearOnExit {
 public:
  explicit ClearOnExit(std::atomic<bool>& flag) : flag_(flag) {}
  ~ClearOnExit() { flag_.store(false); }
  ClearOnExit(const ClearOnExit&) = delete;
  ClearOnExit& operator=(const ClearOnExit&) = delete;

 private:
  std::atomic<bool>& flag_;
};

}  // namespace quorvel
