#include "understand/ocr/ocr_budget.h"

namespace quorvel {

bool OcrBudget::take() {
  int64_t left = left_.load();
  while (left > 0) {
    if (left_.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

}  // namespace quorvel
