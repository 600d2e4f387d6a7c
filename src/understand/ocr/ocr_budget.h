// The text-recognition budget: how many more tool runs may start. One process-wide atomic counter;
// the organise run refills it when it starts, and every tool run takes a unit before it starts
// (a run that then fails or times out keeps it spent). Thread-safe, lock-free.
#pragma once

#include <cstdint>

namespace quorvel {

inline constexpr int64_t kOcrBudgetPerRun = 150;

// Sets the budget back to kOcrBudgetPerRun (the start of an organise run).
void refill_ocr_budget();

// Takes one unit; false, taking nothing, when the budget is spent. Never goes below 0.
bool take_ocr_budget_unit();

// Units left.
int64_t ocr_budget_left();

}  // namespace quorvel
