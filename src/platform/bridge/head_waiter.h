// HeadWaiter: waits on one thread for the request head of every bridge connection that is not
// being served (newly accepted, or kept alive after an answer), so a slow or silent client holds a
// descriptor, never a worker. A head must arrive whole before its deadline (a total, not per line);
// when too many connections wait, the one waiting longest is dropped. Complete heads go to `ready`
// (called on the waiter's thread; it must not block). Safe to call from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <string>
#include <thread>

#include "platform/unique_fd.h"

namespace quorvel {

struct HeadWaiterOptions {
  size_t max_head_bytes = 64 * 1024;
  size_t max_waiting = 512;
};

// A connection handed over: its socket, what was read from it already, and how many requests it
// has carried.
struct WaitingConnection {
  UniqueFd socket;
  std::string received;
  int requests_served = 0;
};

class HeadWaiter {
 public:
  using ReadyFn = std::function<void(WaitingConnection)>;

  HeadWaiter(HeadWaiterOptions options, ReadyFn ready);
  ~HeadWaiter();
  HeadWaiter(const HeadWaiter&) = delete;
  HeadWaiter& operator=(const HeadWaiter&) = delete;

  // Waits for the connection's next head until `deadline` from now. After stop() the connection
  // is closed at once.
  void add(WaitingConnection connection, std::chrono::milliseconds deadline);
  // Ends the thread and closes every waiting connection.
  void stop();

  // Connections waiting now (for tests).
  size_t waiting() const;

 private:
  struct Entry {
    WaitingConnection connection;
    std::chrono::steady_clock::time_point deadline;
  };
  void run();
  // Reads what the socket has; false when the connection is to be dropped.
  bool read_available(Entry& entry) const;
  void wake() const;

  const HeadWaiterOptions options_;
  const ReadyFn ready_;
  UniqueFd wake_read_;
  UniqueFd wake_write_;
  mutable std::mutex mutex_;
  std::list<Entry> incoming_;
  bool stopping_ = false;
  size_t waiting_ = 0;
  std::thread thread_;
};

// True when `received` holds a whole request head (ended by an empty line).
bool holds_whole_head(std::string_view received);

}  // namespace quorvel
