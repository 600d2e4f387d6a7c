// The disk-space scan's one-at-a-time and cancel rules, over the walk's temporary home.
#include "space/disk_scan.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "space/home_walk_fixture.h"
#include "space/storage_scan_flags.h"
#include "support/fake_clock.h"
#include "support/patience.h"

namespace quorvel {
namespace {

// The listing_fails hook serves as a pause and a trigger inside the walk; it returns false, so no
// listing fails.
TEST_F(HomeWalkTest, OneScanAtATimeAndACancelledScanIsNotKept) {
  file("docs/a.bin", 16);
  KeptScan kept;
  testing::FakeClock clock;
  std::atomic<bool> walking{false};
  std::atomic<bool> release{false};
  listing_fails = [&](const fs::path&) {
    walking = true;
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    return false;
  };
  DiskScanRequest request{places(), clock, kept};
  std::thread first([&] {
    auto report = scan_home_storage(request);
    EXPECT_TRUE(report.ok());
  });
  if (!testing::wait_until([&] { return walking.load(); })) {
    // The walk must be released and the thread joined before FAIL returns, since destroying a
    // joinable std::thread ends the program.
    release = true;
    first.join();
    FAIL() << "the first scan did not start walking within a minute";
  }
  auto second = scan_home_storage(DiskScanRequest{places(), clock, kept});
  ASSERT_FALSE(second.ok());
  EXPECT_EQ(second.error().message, "Quorvel is already measuring your disk.");
  release = true;
  first.join();
  ASSERT_TRUE(kept.lock().scan.has_value());
  EXPECT_EQ(kept.lock().scan->report.home_bytes, 16 * kKiB);

  // A cancel that arrives while the walk runs: partial report, the earlier one stays kept.
  file("docs/b.bin", 16);
  // The cancel is set from inside the walk because a scan clears the flag when it starts, so one
  // set earlier would be lost.
  listing_fails = [](const fs::path&) {
    storage_scan_cancel() = true;
    return false;
  };
  auto cancelled = scan_home_storage(DiskScanRequest{places(), clock, kept});
  ASSERT_TRUE(cancelled.ok());
  EXPECT_TRUE(cancelled->cancelled);
  EXPECT_EQ(cancelled->home_bytes, 0u);
  // Still the first scan's 16 KiB, without b.bin.
  EXPECT_EQ(kept.lock().scan->report.home_bytes, 16 * kKiB);
  EXPECT_FALSE(storage_scan_running().load());
  // The flag is shared by the whole process, so it is put back for later tests.
  storage_scan_cancel() = false;
}

}  // namespace
}  // namespace quorvel
