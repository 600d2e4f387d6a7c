#include "platform/bridge/head_waiter.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <vector>

namespace quorvel {
namespace {

using Clock = std::chrono::steady_clock;

int poll_timeout_ms(Clock::time_point next_deadline) {
  const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(next_deadline - Clock::now()).count();
  return static_cast<int>(std::clamp<int64_t>(left + 1, 0, 60'000));
}

}  // namespace

bool holds_whole_head(std::string_view received) {
  return received.find("\r\n\r\n") != std::string_view::npos || received.find("\n\n") != std::string_view::npos;
}

HeadWaiter::HeadWaiter(HeadWaiterOptions options, ReadyFn ready) : options_(options), ready_(std::move(ready)) {
  int pipe_ends[2];
  if (pipe2(pipe_ends, O_CLOEXEC | O_NONBLOCK) == 0) {
    wake_read_ = UniqueFd(pipe_ends[0]);
    wake_write_ = UniqueFd(pipe_ends[1]);
  }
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

bool HeadWaiter::read_available(Entry& entry) const {
  std::string& received = entry.connection.received;
  char buffer[16 * 1024];
  while (received.size() < options_.max_head_bytes) {
    const ssize_t n = recv(entry.connection.socket.get(), buffer, sizeof buffer, MSG_DONTWAIT);
    if (n > 0) {
      received.append(buffer, static_cast<size_t>(n));
      continue;
    }
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return true;
    if (n < 0 && errno == EINTR) continue;
    return false;  // closed by the client, or failed
  }
  return holds_whole_head(received);
}

void HeadWaiter::run() {
  std::list<Entry> waiting;
  std::vector<pollfd> polled;
  for (;;) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      if (stopping_) break;
      waiting.splice(waiting.end(), incoming_);
    }
    while (waiting.size() > options_.max_waiting) waiting.pop_front();
    const auto now = Clock::now();
    for (auto it = waiting.begin(); it != waiting.end();) {
      if (holds_whole_head(it->connection.received)) {
        ready_(std::move(it->connection));
        it = waiting.erase(it);
      } else if (it->deadline <= now) {
        it = waiting.erase(it);
      } else {
        ++it;
      }
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      waiting_ = waiting.size();
    }
    polled.assign(1, pollfd{wake_read_.get(), POLLIN, 0});
    auto next_deadline = Clock::now() + std::chrono::seconds(60);
    for (const Entry& entry : waiting) {
      polled.push_back(pollfd{entry.connection.socket.get(), POLLIN, 0});
      next_deadline = std::min(next_deadline, entry.deadline);
    }
    if (poll(polled.data(), polled.size(), poll_timeout_ms(next_deadline)) < 0 && errno != EINTR) break;
    if (polled[0].revents) {
      char drained[64];
      while (read(wake_read_.get(), drained, sizeof drained) > 0) {
      }
    }
    size_t index = 1;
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
