// HeadWaiter: waits on one thread for the request head of every bridge connection that is not
// being served (newly accepted, or kept alive after an answer), and for the body of a request whose
// head passed the checks, so a slow or silent client holds a descriptor, never a worker. A head or
// a body must arrive whole before its deadline (a total, not per read; a late body is answered 408);
// when too many connections wait, or they hold too many bytes, the one waiting longest is dropped.
// Complete requests go to `ready` (called on the waiter's thread; it must not block). Safe to call
// from any thread.
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/bridge/body_framing.h"
#include "platform/unique_fd.h"

namespace quorvel {

struct HeadWaiterOptions {
  size_t max_head_bytes = 64 * 1024;
  size_t max_body_bytes = 4 * 1024 * 1024;
  size_t max_waiting = 512;
  size_t max_buffered_bytes = size_t{256} << 20;
};

// A connection handed over: its socket, what was read from it already, how many requests it has
// carried, and, while its request's body is awaited, how that body is framed.
struct WaitingConnection {
  UniqueFd socket;
  std::string received;
  int requests_served = 0;
  std::optional<BodyFraming> body{};
};

class HeadWaiter {
 public:
  using ReadyFn = std::function<void(WaitingConnection)>;

  HeadWaiter(HeadWaiterOptions options, ReadyFn ready);
  ~HeadWaiter();
  HeadWaiter(const HeadWaiter&) = delete;
  HeadWaiter& operator=(const HeadWaiter&) = delete;

  // Waits for the connection's next head (or, with `body` set, for the rest of its request's body)
  // until `deadline` from now. After stop() the connection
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
  // Whether the awaited head, or head and body, are there.
  bool arrived_whole(const WaitingConnection& connection) const;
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
