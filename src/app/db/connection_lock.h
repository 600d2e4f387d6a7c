// The application's one connection is shared under its lock (AppState). An organise run on it
// holds a turn from start to end, so two runs never overlap, but the connection only for its steps:
// while it reads files it lets the connection go, so status, lists and views are answered
// meanwhile. A run waits for its turn only with the connection let go, so it never waits for
// another run while holding what that one needs.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

namespace quorvel {

class Database;

class SharedConnection {
 public:
  SharedConnection(std::mutex& lock, std::atomic<std::thread::id>& owner) : lock_(lock), owner_(owner) {}

  // Runs `work` with the connection let go by this thread, then takes it again; on a thread that
  // does not hold it, just runs `work`.
  void let_go_while(const std::function<void()>& work);

  // An organise run's turn, taken on the thread that holds the connection.
  class RunTurn {
   public:
    explicit RunTurn(SharedConnection& shared);
    ~RunTurn();
    RunTurn(const RunTurn&) = delete;
    RunTurn& operator=(const RunTurn&) = delete;

   private:
    SharedConnection& shared_;
    std::unique_lock<std::mutex> turn_;
  };

 private:
  std::mutex& lock_;
  std::atomic<std::thread::id>& owner_;
  std::mutex runs_;
  std::atomic<std::thread::id> running_;
};

// Marks `db` as shared under `lock`, whose holder `owner` names, until it closes.
void share_connection(const Database& db, std::mutex& lock, std::atomic<std::thread::id>& owner);
// What `db` is shared under, or none (a connection of its own: tests, the demo sandbox).
SharedConnection* shared_connection(const Database& db);
// Called as a connection closes.
void forget_shared_connection(const Database* db);

// Runs `work` (which uses no database: reading files) with `db` let go when it is the shared
// connection, so that everyone else is answered meanwhile.
void without_connection(const Database& db, const std::function<void()>& work);

}  // namespace quorvel
