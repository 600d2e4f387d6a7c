/*
 * Holds a shared connection and probes from a second thread whether its lock is free, first
 * outside a transaction and then inside one.
 */
#include "app/db/connection_lock.h"

#include <gtest/gtest.h>

#include <future>

#include "app/db/sqlite.h"
#include "support/test_database.h"

namespace quorvel {
namespace {

// Whether another thread could take the connection while `work`-time code runs on this one.
bool others_could_take(std::mutex& lock) {
  // The probe needs its own thread, since calling try_lock on a std::mutex the caller already
  // holds is undefined.
  return std::async(std::launch::async, [&] {
           if (!lock.try_lock()) return false;
           lock.unlock();
           return true;
         }).get();
}

TEST(SharedConnectionTest, LetGoOnlyOutsideAnOpenTransaction) {
  testing::TestDatabase fixture;
  const Database& db = fixture.db();
  ASSERT_TRUE(db.exec("CREATE TABLE kept (n INTEGER);"));
  std::mutex lock;
  std::atomic<std::thread::id> owner;
  share_connection(db, lock, owner);
  const std::lock_guard<std::mutex> held(lock);
  // Without this id the thread would not count as the holder, and the lock would stay held during
  // the work.
  owner = std::this_thread::get_id();

  bool let_go = false;
  without_connection(db, [&] { let_go = others_could_take(lock); });
  EXPECT_TRUE(let_go) << "reading files outside a transaction lets others in";
  EXPECT_EQ(owner.load(), std::this_thread::get_id());

  // Starts true, so the test also fails if the work never runs.
  bool let_go_inside = true;
  const Status written = db.transaction([&]() -> Status {
    without_connection(db, [&] { let_go_inside = others_could_take(lock); });
    auto inserted = db.execute("INSERT INTO kept VALUES (1)");
    return inserted ? Status() : Status(inserted.error());
  });
  ASSERT_TRUE(written.ok());
  EXPECT_FALSE(let_go_inside) << "another thread's statements would have joined the open transaction";
  // The registry entry refers to the local lock and owner, which are destroyed before the fixture.
  forget_shared_connection(&db);
}

}  // namespace
}  // namespace quorvel
