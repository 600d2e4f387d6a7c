/*
 * Runs one poll() loop over all waiting connections. add() puts a connection in incoming_ and
 * writes a byte to a pipe, which wakes the loop to move it into a list that only the thread
 * touches. Each round trims that list to its limits, hands on whole requests, drops late ones,
 * then polls and reads; what was read is judged in the next round. The mutex covers only
 * incoming_, stopping_ and the waiting_ count, so ready_ runs without it.
 */
#include "platform/bridge/head_waiter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

int poll_timeout_ms(Clock::time_point next_deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_deadline - Clock::now()).count();
  // The division cuts off part of a millisecond, so one is added: with 0.4 ms left, poll waits 1
  // ms instead of spinning at 0. A deadline 5 ms past gives -4, raised to 0, since a negative
  // timeout would make poll wait for ever.
  return static_cast<int>(std::clamp<int64_t>(left + 1, 0, 60'000));
}

}  // namespace

bool holds_whole_head(std::string_view received) {
  return received.find("\r\n\r\n") != std::string_view::npos || received.find("\n\n") != std::string_view::npos;
}

HeadWaiter::HeadWaiter(HeadWaiterOptions options, ReadyFn ready) : options_(options), ready_(std::move(ready)) {
  int pipe_ends[2];
  // Both ends are non-blocking: the loop drains the pipe until read fails, and a wake() that finds
  // the pipe full may be lost harmlessly, as unread bytes already wake the loop.
  if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = UniqueFd(pipe_ends[0]);
    wake_write_ = UniqueFd(pipe_ends[1]);
  }
  // Started last, because run() uses the pipe and the other members at once.
  thread_ = std::thread([this] { run(); });
}

HeadWaiter::~HeadWaiter() { stop(); }

void HeadWaiter::add(WaitingConnection connection, std::chrono::milliseconds deadline) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (stopping_) return;  // the connection closes here
    incoming_.push_back(Entry{std::move(connection), Clock::now() + deadline});
  }
  wake();
}

// May be called again, as the destructor does: the thread is joined just once. It must not be
// called from ready_, where the thread would be joining itself.
void HeadWaiter::stop() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake();
  if (thread_.joinable()) thread_.join();
}

size_t HeadWaiter::waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return waiting_;
}

void HeadWaiter::wake() const {
  const char byte = 1;
  [[maybe_unused]] const ssize_t n = write(wake_write_.get(), &byte, 1);
}

bool HeadWaiter::arrived_whole(const WaitingConnection& connection) const {
  if (!connection.body) return holds_whole_head(connection.received);
  const std::string_view received = connection.received;
  const size_t head = head_length(received);
  // Any result but partial ends the wait, so a body that will never become acceptable is handed on
  // too and does not sit until its deadline.
  return head > 0 && body_arrival(*connection.body, received.substr(head), options_.max_body_bytes) != BodyArrival::partial;
}

bool HeadWaiter::read_available(Entry& entry) const {
  std::string& received = entry.connection.received;
  // The cap is tested before each read, so received can pass it by almost one buffer: at 65,535
  // bytes of head a further 16 KiB may still be added.
  const size_t cap = options_.max_head_bytes + (entry.connection.body ? options_.max_body_bytes + 16 * 1024 : 0);
  char buffer[16 * 1024];
  while (received.size() < cap) {
    const ssize_t n = recv(entry.connection.socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      received.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    return arrived_whole(entry.connection);  // closed by the client (after a whole request, served), or failed
  }
  // At the cap, a connection whose request is still incomplete is dropped.
  return arrived_whole(entry.connection);
}

namespace {

// Best effort, never blocking: the connection closes either way.
void answer_late_body(int socket) {
  // Content-Length counts the bytes of the closing sentence, so a change of wording needs a new
  // number.
  constexpr std::string_view kLate =
      "HTTP/1.1 408 Request Timeout\r\nContent-Type: text/plain; charset=utf-8\r\nConnection: close\r\n"
      "Content-Length: 42\r\n\r\nThe request's body did not arrive in time.";
  // MSG_NOSIGNAL keeps a client that has already gone from raising SIGPIPE in the whole process.
  [[maybe_unused]] const ssize_t n = send(socket, kLate.data(), kLate.size(), MSG_DONTWAIT | MSG_NOSIGNAL);
}

}  // namespace

void HeadWaiter::run() {
  std::list<Entry> waiting;
  std::vector<pollfd> polled;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      // Newcomers join at the end, so the front is always the connection waiting longest, the one
      // both limits below drop first.
      waiting.splice(waiting.end(), incoming_);
    }
    while (waiting.size() > options_.max_waiting) waiting.pop_front();
    size_t buffered = 0;
    for (const Entry& entry : waiting) buffered += entry.connection.received.size();
    while (!waiting.empty() && buffered > options_.max_buffered_bytes) {
      buffered -= waiting.front().connection.received.size();
      waiting.pop_front();
    }
    const auto now = Clock::now();
    for (auto it = waiting.begin(); it != waiting.end();) {
      // Tested before the deadline, so a request that is whole by now is served even if its time
      // has just run out.
      if (arrived_whole(it->connection)) {
        it->connection.body.reset();
        ready_(std::move(it->connection));
        it = waiting.erase(it);
      } else if (it->deadline <= now) {
        if (it->connection.body) answer_late_body(it->connection.socket.get());
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_ = waiting.size();
    }
    // Slot 0 is the wake pipe; the connections follow in list order, which the loop after poll
    // relies on.
    polled.assign(1, pollfd{wake_read_.get(), POLLIN, 0});
    auto next_deadline = Clock::now() + std::chrono::seconds(60);
    for (const Entry& entry : waiting) {
      polled.push_back(pollfd{entry.connection.socket.get(), POLLIN, 0});
      next_deadline = std::min(next_deadline, entry.deadline);
    }
    // After an interrupted poll the revents are still the zeros set above, so nothing is read this
    // round.
    if (poll(polled.data(), polled.size(), poll_timeout_ms(next_deadline)) < 0 && errno != EINTR) break;
    if (polled[0].revents) {
      char drained[64];
      while (read(wake_read_.get(), drained, sizeof drained) > 0) {
      }
    }
    size_t index = 1;
    // index moves on even when an entry is erased, because polled keeps its slot.
    for (auto it = waiting.begin(); it != waiting.end(); ++index) {
      if (polled[index].revents && !read_available(*it)) {
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
  }
  std::lock_guard<std::mutex> lock(mutex_);
  incoming_.clear();
  waiting_ = 0;
}

}  // namespace quorvel
