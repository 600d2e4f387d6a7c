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

  // For a loop other than run() (the desktop shell's GLib loop): `wake` is called, on the posting
  // thread and without the lock, after every post and on stop. Set it before other threads post.
  void set_wake(std::function<void()> wake);
  // Runs the jobs queued at the moment of the call, on the calling thread; false once stopped.
  bool run_queued();

 private:
  void run_front(std::unique_lock<std::mutex>& lock);
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopped_ = false;
  std::function<void()> wake_loop_;
};

}  // namespace quorvel
