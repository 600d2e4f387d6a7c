#include "understand/ocr/ocr_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

TEST(OcrBudget, ConcurrentTakersNeverTakeMoreUnitsThanThereAre) {
  refill_ocr_budget();
  std::atomic<int> taken{0};
  std::vector<std::thread> takers;
  for (int t = 0; t < 8; ++t) {
    takers.emplace_back([&] {
      for (int i = 0; i < 100; ++i) taken += take_ocr_budget_unit() ? 1 : 0;
    });
  }
  for (auto& taker : takers) taker.join();
  EXPECT_EQ(taken, kOcrBudgetPerRun);
  EXPECT_EQ(ocr_budget_left(), 0);
  EXPECT_FALSE(take_ocr_budget_unit());
  EXPECT_EQ(ocr_budget_left(), 0);

  refill_ocr_budget();
  EXPECT_EQ(ocr_budget_left(), kOcrBudgetPerRun);
}

}  // namespace
}  // namespace quorvel
