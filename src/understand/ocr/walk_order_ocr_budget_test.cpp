/*
 * Checks that units reach items in walk order whatever order the threads ask in. One test makes
 * the last item ask first and settles the items before it one at a time, one asks where the answer
 * is certain at once, and one races four workers against a result computed in a plain loop. An
 * item is settled either by a granted or refused take() or by the end of its Share, so the tests
 * control when Shares are destroyed as well as when they ask.
 */
#include "understand/ocr/walk_order_ocr_budget.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <random>
#include <thread>
#include <vector>

namespace quorvel {
namespace {

using namespace std::chrono_literals;

// Item 3 has to wait while units taken plus open items before it are not below 2 and fewer than 2
// are taken: 0+3 at the start, 0+2 once item 0 ends, 1+1 once item 1 takes. When item 2 takes as
// well, 2 of 2 are gone and item 3 is refused.
TEST(WalkOrderOcrBudget, ALaterItemAskingFirstWaitsUntilTheItemsBeforeItHaveTakenTheUnits) {
  WalkOrderOcrBudget budget(4, 2, std::nullopt);
  std::vector<std::unique_ptr<WalkOrderOcrBudget::Share>> shares;
  // Held by pointer because a Share cannot be copied or moved, and so that reset() can end one
  // reading at a chosen moment.
  for (size_t i = 0; i < 4; ++i) shares.push_back(std::make_unique<WalkOrderOcrBudget::Share>(budget, i));

  // take() blocks here, so it needs a thread of its own; a deferred launch would make wait_for
  // report deferred instead of timeout.
  auto last = std::async(std::launch::async, [&] { return shares[3]->take(); });
  EXPECT_EQ(last.wait_for(100ms), std::future_status::timeout);  // items 0 to 2 might still take both
  shares[0].reset();  // read without recognition
  EXPECT_EQ(last.wait_for(50ms), std::future_status::timeout);
  EXPECT_TRUE(shares[1]->take());
  EXPECT_TRUE(shares[2]->take());
  EXPECT_FALSE(last.get());
  EXPECT_EQ(budget.taken(), 2);
}

// The items before the sixth have no Share here, yet count as open from the constructor on: 0
// taken + 5 open is below 10, so nothing has to be waited for.
TEST(WalkOrderOcrBudget, UnitsThatEveryEarlierItemCouldStillTakeAreGrantedAtOnceAndOnlyOnce) {
  WalkOrderOcrBudget budget(6, 10, std::filesystem::path("/fake/tool"));
  WalkOrderOcrBudget::Share sixth(budget, 5);
  EXPECT_TRUE(sixth.take());  // five before it take at most five of ten
  EXPECT_FALSE(sixth.take());  // one reading runs the tool once
  EXPECT_EQ(sixth.tool(), std::filesystem::path("/fake/tool"));
  // The refused second call leaves the item's state as it was, so the count stays at one.
  EXPECT_EQ(budget.taken(), 1);
}

// Whatever the timing, the items that get units are those a reading one after another would pick.
TEST(WalkOrderOcrBudget, RacingWorkersGiveTheUnitsOfAOneByOneReading) {
  constexpr size_t kItems = 60;
  std::vector<bool> wants(kItems);
  std::mt19937 random(3);
  // The fixed seed gives the same wants in every run, so only thread timing varies.
  for (size_t i = 0; i < kItems; ++i) wants[i] = random() % 3 != 0;
  std::vector<bool> expected(kItems);
  int64_t left = 17;
  // The && keeps items that want nothing from spending a unit. The 17th wanting item sees 1 and
  // gets the last unit; the 18th sees 0, and later ones see negative numbers.
  for (size_t i = 0; i < kItems; ++i) expected[i] = wants[i] && left-- > 0;

  for (int round = 0; round < 5; ++round) {
    WalkOrderOcrBudget budget(kItems, 17, std::nullopt);
    // Not vector<bool>, whose neighbouring elements share storage: workers write different items
    // at the same time, which is a data race on packed bits but not on separate chars.
    std::vector<char> got(kItems, 0);
    // Hands out indices in ascending order, which keeps the rule that every item before a started
    // one is started too.
    std::atomic<size_t> next{0};
    std::vector<std::thread> workers;
    for (int w = 0; w < 4; ++w) {
      workers.emplace_back([&, w] {
        std::mt19937 delays(round * 10 + w);
        for (size_t i = next++; i < kItems; i = next++) {
          // Scoped to one pass of the loop, so its end settles the item even when it never asks;
          // otherwise later items could wait forever.
          WalkOrderOcrBudget::Share share(budget, i);
          std::this_thread::sleep_for(std::chrono::microseconds(delays() % 2000));
          got[i] = wants[i] && share.take();
        }
      });
    }
    for (auto& worker : workers) worker.join();
    for (size_t i = 0; i < kItems; ++i) EXPECT_EQ(got[i] != 0, expected[i]) << "item " << i << ", round " << round;
  }
}

}  // namespace
}  // namespace quorvel
