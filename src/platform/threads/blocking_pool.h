// BlockingPool: worker threads for work that blocks (command bodies, bridge connections). It
// starts a thread whenever a job arrives and none is idle (up to a limit), and lets a thread end
// after it has been idle for a while. Safe to use from any thread. Jobs must not throw.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

namespace quorvel {

struct BlockingPoolOptions {
  size_t max_threads = 512;
  std::chrono::milliseconds idle_timeout{10'000};
  // Runs first on every new worker (for instance to name the thread).
  std::function<void()> on_thread_start{};
};

class BlockingPool {
 public:
  explicit BlockingPool(BlockingPoolOptions options = {});
  ~BlockingPool();
  BlockingPool(const BlockingPool&) = delete;
  BlockingPool& operator=(const BlockingPool&) = delete;

  // Queues the job. After shutdown, or when no worker can be started at all, the job is dropped
  // (destroyed without running), which is how its owner learns that it was cancelled.
  void submit(std::function<void()> job);

  // Stops taking jobs, runs those already queued, and waits for every worker to end.
  void shutdown();

  // Workers alive now (for tests and benchmarks).
  size_t thread_count() const;

 private:
  void work();
  void join_finished(std::unique_lock<std::mutex>& lock);

  BlockingPoolOptions options_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable all_ended_;
  std::deque<std::function<void()>> queue_;
  std::unordered_map<std::thread::id, std::thread> workers_;
  std::vector<std::thread> finished_;
  size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace quorvel
