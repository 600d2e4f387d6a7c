/*
 * Hands out a limited number of units through one atomic counter.
 */
#include "understand/ocr/ocr_budget.h"

#include "understand/ocr/ocr_helper.h"

namespace quorvel {

bool OcrBudget::take() {
  int64_t left = left_.load();
  while (left > 0) {
    // A failed exchange reloads left, so the loop tests the current value again.
    if (left_.compare_exchange_weak(left, left - 1)) return true;
  }
  return false;
}

std::optional<std::filesystem::path> OcrBudget::tool() const { return ocr_helper_path(); }

}  // namespace quorvel
