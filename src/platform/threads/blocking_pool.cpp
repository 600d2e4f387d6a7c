#include "platform/threads/blocking_pool.h"

#include <system_error>
#include <utility>

namespace quorvel {

BlockingPool::BlockingPool(BlockingPoolOptions options) : options_(std::move(options)) {}

BlockingPool::~BlockingPool() { shutdown(); }

void BlockingPool::submit(std::function<void()> job) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (stopping_) return;  // `job` is destroyed here: cancelled
  join_finished(lock);
  queue_.push_back(std::move(job));
  // Idle workers that were woken but have not yet taken a job still count as idle, so a new
  // thread is needed whenever the queue holds more jobs than there are idle workers.
  if (queue_.size() <= idle_ || workers_.size() >= options_.max_threads) {
    wake_.notify_one();
    return;
  }
  try {
    std::thread worker([this] { work(); });
    workers_.emplace(worker.get_id(), std::move(worker));
  } catch (const std::system_error&) {
    // No new thread: a running worker will take the job later; with none at all it is dropped.
    if (workers_.empty()) queue_.pop_back();
  }
}

void BlockingPool::work() {
  if (options_.on_thread_start) options_.on_thread_start();
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    if (queue_.empty()) {
      if (stopping_) break;
      ++idle_;
      const bool woken = wake_.wait_for(lock, options_.idle_timeout, [this] { return !queue_.empty() || stopping_; });
      --idle_;
      if (!woken) break;
      continue;
    }
    std::function<void()> job = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    job();
    job = nullptr;  // the job's captures are released outside the lock
    lock.lock();
  }
  // Hand this thread's handle over to be joined by whoever next takes the lock.
  auto self = workers_.find(std::this_thread::get_id());
  finished_.push_back(std::move(self->second));
  workers_.erase(self);
  all_ended_.notify_all();
}

void BlockingPool::join_finished(std::unique_lock<std::mutex>& lock) {
  if (finished_.empty()) return;
  std::vector<std::thread> done = std::exchange(finished_, {});
  lock.unlock();
  for (auto& thread : done) thread.join();
  lock.lock();
}

void BlockingPool::shutdown() {
  std::unique_lock<std::mutex> lock(mutex_);
  stopping_ = true;
  wake_.notify_all();
  all_ended_.wait(lock, [this] { return workers_.empty(); });
  join_finished(lock);
}

size_t BlockingPool::thread_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return workers_.size();
}

}  // namespace quorvel
