// The text-recognition budget of an organise run whose items are read side by side: its units go
// to the items in walk order, exactly as if they were read one after another, whichever worker is
// faster. An item asking for a unit waits only while items before it might still take the units it
// would need. Each item reads through its own Share; one reading runs the tool at most once, so an
// item takes at most one unit. Thread-safe; items must be started in walk order (every item before
// a started one is started too), which is what keeps the waiting free of deadlock.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <mutex>
#include <optional>
#include <vector>

#include "understand/ocr/ocr_budget.h"

namespace quorvel {

class WalkOrderOcrBudget {
 public:
  // `items` readings share `units`; `tool` none runs the installed tool.
  WalkOrderOcrBudget(size_t items, int64_t units, std::optional<std::filesystem::path> tool);
  WalkOrderOcrBudget(const WalkOrderOcrBudget&) = delete;
  WalkOrderOcrBudget& operator=(const WalkOrderOcrBudget&) = delete;

  // Item `index`'s view of the budget, alive for the length of its reading; its end (however the
  // reading ends) tells the items after it that it takes nothing more.
  class Share final : public OcrAllowance {
   public:
    Share(WalkOrderOcrBudget& budget, size_t index) : budget_(budget), index_(index) {}
    ~Share() override { budget_.finish(index_); }
    Share(const Share&) = delete;
    Share& operator=(const Share&) = delete;

    // A unit when the items before this one leave one; false at a second call.
    bool take() override { return budget_.take_for(index_); }
    std::optional<std::filesystem::path> tool() const override;

   private:
    WalkOrderOcrBudget& budget_;
    size_t index_;
  };

  // Units taken so far.
  int64_t taken() const;

 private:
  enum class State : uint8_t { Open, Took, Done };
  bool take_for(size_t index);
  void finish(size_t index);
  void advance_settled_prefix();

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<State> states_;
  const int64_t units_;
  const std::optional<std::filesystem::path> tool_;
  size_t settled_ = 0;          // items [0, settled_) take nothing more
  int64_t settled_taken_ = 0;   // units taken by them
};

}  // namespace quorvel
