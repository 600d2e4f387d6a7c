#include "understand/ocr/walk_order_ocr_budget.h"

#include "understand/ocr/ocr_helper.h"

namespace quorvel {

WalkOrderOcrBudget::WalkOrderOcrBudget(size_t items, int64_t units, std::optional<std::filesystem::path> tool)
    : states_(items, State::Open), units_(units), tool_(std::move(tool)) {}

std::optional<std::filesystem::path> WalkOrderOcrBudget::Share::tool() const {
  return budget_.tool_ ? budget_.tool_ : ocr_helper_path();
}

int64_t WalkOrderOcrBudget::taken() const {
  std::lock_guard lock(mutex_);
  int64_t count = 0;
  for (State state : states_) count += state == State::Took ? 1 : 0;
  return count;
}

// Read one after another, item `index` gets a unit exactly when the items before it took fewer
// than all units. That is sure as soon as the units they took, plus one for each of them still
// reading, stay below the budget; and sure to fail once they took them all.
bool WalkOrderOcrBudget::take_for(size_t index) {
  std::unique_lock lock(mutex_);
  if (states_[index] != State::Open) return false;
  for (;;) {
    int64_t taken = settled_taken_;
    int64_t open = 0;
    for (size_t i = settled_; i < index; ++i) {
      taken += states_[i] == State::Took ? 1 : 0;
      open += states_[i] == State::Open ? 1 : 0;
    }
    if (taken >= units_ || taken + open < units_) {
      const bool granted = taken < units_;
      states_[index] = granted ? State::Took : State::Done;
      advance_settled_prefix();
      changed_.notify_all();
      return granted;
    }
    changed_.wait(lock);
  }
}

void WalkOrderOcrBudget::finish(size_t index) {
  std::lock_guard lock(mutex_);
  if (states_[index] != State::Open) return;
  states_[index] = State::Done;
  advance_settled_prefix();
  changed_.notify_all();
}

void WalkOrderOcrBudget::advance_settled_prefix() {
  while (settled_ < states_.size() && states_[settled_] != State::Open) {
    settled_taken_ += states_[settled_] == State::Took ? 1 : 0;
    ++settled_;
  }
}

}  // namespace quorvel
