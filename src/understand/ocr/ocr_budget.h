// The text-recognition budget of one organise run: how many more tool runs may start. Each run
// makes its own and hands it to inspection through the run's environment, so no run inherits
// another's spending. Every tool run takes a unit before it starts (a run that then fails or times
// out keeps it spent). Readers see it as an OcrAllowance, which also names the tool to run.
// Thread-safe, lock-free.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace quorvel {

inline constexpr int64_t kOcrBudgetPerRun = 150;

// What one reading may spend on text recognition: units of a budget, and the tool that reads.
class OcrAllowance {
 public:
  virtual ~OcrAllowance() = default;
  // Takes one unit; false, taking nothing, when none is left for this reading.
  virtual bool take() = 0;
  // The recognition tool to run; none when there is none.
  virtual std::optional<std::filesystem::path> tool() const = 0;
};

// A plain budget, first come first served, running the installed tool.
class OcrBudget final : public OcrAllowance {
 public:
  explicit OcrBudget(int64_t units = kOcrBudgetPerRun) : left_(units) {}
  OcrBudget(const OcrBudget&) = delete;
  OcrBudget& operator=(const OcrBudget&) = delete;

  // Never goes below 0.
  bool take() override;
  // ocr_helper_path(): installed on first use, again when gone.
  std::optional<std::filesystem::path> tool() const override;
  int64_t left() const { return left_.load(); }

 private:
  std::atomic<int64_t> left_;
};

}  // namespace quorvel
