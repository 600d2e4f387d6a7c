// SerialExecutor: runs posted jobs one at a time, in order, on the thread that calls run(). The
// application's main thread runs one for the shell's event loop: synchronous commands, window
// events and second launches. post() and stop() are safe from any thread. Jobs must not throw.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace quorvel {

class SerialExecutor {
 public:
  // Queues a job; after stop() the job is dropped (destroyed without running).
  void post(std::function<void()> job);

  // Runs jobs on the calling thread until stop(); then drops whatever is still queued.
  void run();

  // Makes run() return once the job in progress has ended.
  void stop();

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopped_ = false;
};

}  // namespace quorvel
