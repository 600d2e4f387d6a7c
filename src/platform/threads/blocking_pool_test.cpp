/*
 * Checks how the pool grows, shrinks and shuts down, and how the executor orders, wakes and drops.
 * Pool tests hold workers on latches, so that thread counts and overlap are certain rather than a
 * matter of timing. Executor tests stay on the test's own thread, which is why plain vectors and
 * counters suffice there. Dropped jobs are detected through a weak pointer to something only the
 * job owns.
 */
#include "platform/threads/blocking_pool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <latch>
#include <memory>

#include "platform/threads/serial_executor.h"
#include "support/patience.h"

namespace quorvel {
namespace {

using namespace std::chrono_literals;

TEST(BlockingPool, GrowsSoThatBlockedJobsDoNotHoldUpOthers) {
  BlockingPool pool;
  constexpr int kJobs = 24;
  std::latch all_running(kJobs);
  std::latch release(1);
  std::atomic<int> done{0};
  for (int i = 0; i < kJobs; ++i) {
    pool.submit([&] {
      all_running.count_down();
      release.wait();
      ++done;
    });
  }
  all_running.wait();  // would never return if jobs waited for one another's threads
  EXPECT_GE(pool.thread_count(), static_cast<size_t>(kJobs));
  release.count_down();
  // Waits for the workers to end, so the count read next is final.
  pool.shutdown();
  EXPECT_EQ(done.load(), kJobs);
}

// With one idle worker, the first job finds a queue of 1 and only wakes it. If that worker has not
// yet taken the job, the second finds 2 queued against 1 idle and must start a thread.
TEST(BlockingPool, AnIdleWorkerTakesOnlyOneOfSeveralNewJobs) {
  BlockingPool pool;
  std::latch warmed(1);
  pool.submit([&] { warmed.count_down(); });
  warmed.wait();
  std::this_thread::sleep_for(20ms);  // the worker is idle now
  std::atomic<int> running{0};
  std::latch release(1);
  for (int i = 0; i < 4; ++i) {
    pool.submit([&] {
      ++running;
      release.wait();
    });
  }
  EXPECT_TRUE(testing::wait_until([&] { return running == 4; })) << running.load() << " of 4 jobs ran within a minute";
  release.count_down();
}

TEST(BlockingPool, ShutdownRunsQueuedJobsAndLaterJobsAreDropped) {
  BlockingPool pool({.max_threads = 1});
  std::atomic<int> ran{0};
  for (int i = 0; i < 5; ++i) pool.submit([&] { ++ran; });
  pool.shutdown();
  EXPECT_EQ(ran.load(), 5);
  auto witness = std::make_shared<int>(0);
  std::weak_ptr<int> watch = witness;
  // Moving the witness in leaves the job as its sole owner, so expiry proves the job was
  // destroyed.
  pool.submit([witness = std::move(witness), &ran] { ++ran; });
  EXPECT_TRUE(watch.expired());  // destroyed, not run
  EXPECT_EQ(ran.load(), 5);
}

TEST(BlockingPool, IdleThreadsEnd) {
  BlockingPool pool({.idle_timeout = 20ms});
  std::latch ran(1);
  pool.submit([&] { ran.count_down(); });
  ran.wait();
  EXPECT_TRUE(testing::wait_until([&] { return pool.thread_count() == 0; })) << "an idle thread lived on for a minute";
  // No worker is left, so this job runs only if submit starts a fresh thread.
  std::latch again(1);
  pool.submit([&] { again.count_down(); });
  again.wait();
}

TEST(SerialExecutor, RunsInOrderAndDropsWhatIsLeftAtStop) {
  SerialExecutor executor;
  std::vector<int> order;
  for (int i = 0; i < 3; ++i) executor.post([&, i] { order.push_back(i); });
  // Stopping from inside a job lets run() return on this same thread; the job posted next is
  // already queued by then.
  executor.post([&] { executor.stop(); });
  auto witness = std::make_shared<int>(0);
  std::weak_ptr<int> watch = witness;
  executor.post([witness = std::move(witness)] {});
  executor.run();
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
  EXPECT_TRUE(watch.expired());
}

// Another loop drains the queue: it is woken on each post and on stop, runs only what was queued
// when it asked, and learns of the stop.
TEST(SerialExecutor, AnotherLoopIsWokenAndRunsWhatWasQueued) {
  SerialExecutor executor;
  int wakes = 0;
  executor.set_wake([&] { ++wakes; });
  std::vector<int> order;
  executor.post([&] {
    order.push_back(1);
    executor.post([&] { order.push_back(3); });
  });
  executor.post([&] { order.push_back(2); });
  EXPECT_EQ(wakes, 2);
  EXPECT_TRUE(executor.run_queued());
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  // The nested job was posted after the first call had counted its two, so it waits for this one.
  EXPECT_TRUE(executor.run_queued());
  EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));
  executor.post([&] { order.push_back(4); });
  executor.stop();
  // Four posts, the nested one included, and one stop.
  EXPECT_EQ(wakes, 5);
  EXPECT_FALSE(executor.run_queued());
  EXPECT_EQ(order.size(), 3u);
}

}  // namespace
}  // namespace quorvel
