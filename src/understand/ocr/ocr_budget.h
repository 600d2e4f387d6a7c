// The text-recognition budget of one organise run: how many more tool runs may start. Each run
// makes its own and hands it to inspection through the run's environment, so no run inherits
// another's spending. Every tool run takes a unit before it starts (a run that then fails or times
// out keeps it spent). Thread-safe, lock-free.
#pragma once

#include <atomic>
#include <cstdint>

namespace quorvel {

inline constexpr int64_t kOcrBudgetPerRun = 150;

class OcrBudget {
 public:
  explicit OcrBudget(int64_t units = kOcrBudgetPerRun) : left_(units) {}
  OcrBudget(const OcrBudget&) = delete;
  OcrBudget& operator=(const OcrBudget&) = delete;

  // Takes one unit; false, taking nothing, when the budget is spent. Never goes below 0.
  bool take();
  int64_t left() const { return left_.load(); }

 private:
  std::atomic<int64_t> left_;
};

}  // namespace quorvel
