/*
 * Feeds one mutex-guarded queue to either run(), which sleeps on the condition variable, or an
 * outside loop that calls run_queued() when woken. Both go through run_front(), which frees the
 * lock during a job so the job may itself post or stop. Stopping is final: nothing resets
 * `stopped_`.
 */
#include "platform/threads/serial_executor.h"

#include <utility>

namespace quorvel {

void SerialExecutor::post(std::function<void()> job) {
  std::function<void()> wake_loop;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopped_) return;
    queue_.push_back(std::move(job));
    wake_.notify_one();
    // Copied under the lock, because set_wake() may replace the original meanwhile.
    wake_loop = wake_loop_;
  }
  if (wake_loop) wake_loop();
}

void SerialExecutor::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (!stopped_) {
    wake_.wait(lock, [this] { return stopped_ || !queue_.empty(); });
    if (stopped_) break;
    run_front(lock);
  }
  std::deque<std::function<void()>> dropped = std::exchange(queue_, {});
  // Unlocked before `dropped` is destroyed, so a job's destructor may call post().
  lock.unlock();
}

void SerialExecutor::stop() {
  std::function<void()> wake_loop;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopped_ = true;
    wake_.notify_all();
    wake_loop = wake_loop_;
  }
  if (wake_loop) wake_loop();
}

void SerialExecutor::set_wake(std::function<void()> wake) {
  std::lock_guard<std::mutex> lock(mutex_);
  wake_loop_ = std::move(wake);
}

// Runs the first job without the lock; the job is destroyed before the lock is taken again.
void SerialExecutor::run_front(std::unique_lock<std::mutex>& lock) {
  std::function<void()> job = std::move(queue_.front());
  queue_.pop_front();
  lock.unlock();
  job();
  job = nullptr;
  lock.lock();
}

bool SerialExecutor::run_queued() {
  std::unique_lock<std::mutex> lock(mutex_);
  // The count is fixed on entry, so jobs that keep posting cannot trap the caller.
  for (size_t left = queue_.size(); left > 0 && !stopped_; --left) {
    run_front(lock);
  }
  if (!stopped_) return true;
  std::deque<std::function<void()>> dropped = std::exchange(queue_, {});
  lock.unlock();
  return false;
}

}  // namespace quorvel
