#include "understand/ocr/ocr_budget.h"

#include <atomic>

namespace quorvel {
namespace {

std::atomic<int64_t> budget{kOcrBudgetPerRun};

}  // namespace

void refill_ocr_budget() { budget.store(kOcrBudgetPerRun); }

bool take_ocr_budget_unit() {
  int64_t left = budget.load();
  while (left > 0) {
    if (budget.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

int64_t ocr_budget_left() { return budget.load(); }

}  // namespace quorvel
