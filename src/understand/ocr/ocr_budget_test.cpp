/*
 * Eight threads of 100 tries each drain one shared OcrBudget; the successes can equal
 * kOcrBudgetPerRun only while that is at most the 800 tries made.
 */
#include "understand/ocr/ocr_budget.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

TEST(OcrBudget, ConcurrentTakersNeverTakeMoreUnitsThanThereAre) {
  OcrBudget budget;
  std::atomic<int> taken{0};
  std::vector<std::thread> takers;
  for (int t = 0; t < 8; ++t) {
    takers.emplace_back([&] {
      for (int i = 0; i < 100; ++i) taken += budget.take() ? 1 : 0;
    });
  }
  // Joined first, so that the counts below are final.
  for (auto& taker : takers) taker.join();
  EXPECT_EQ(taken, kOcrBudgetPerRun);
  EXPECT_EQ(budget.left(), 0);
  EXPECT_FALSE(budget.take());
  EXPECT_EQ(budget.left(), 0);

  EXPECT_EQ(OcrBudget().left(), kOcrBudgetPerRun);  // a new run starts full
}

}  // namespace
}  // namespace quorvel
