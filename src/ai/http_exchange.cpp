/*
 * Carries out one request on a non-blocking socket, with every wait going through wait_for.
 * http_request resolves the address and refuses one that is not loopback before it opens a socket,
 * then connects, sends and reads in that order. A failed connect or send ends the exchange with
 * nothing, while a read that stops early still hands on what arrived. The request asks the server
 * to close, because the reading loop takes the close as the end and does not look at
 * Content-Length.
 */
#include "ai/http_exchange.h"

#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <chrono>

#include <fmt/format.h>

#include "ai/http_response.h"
#include "ai/model_address.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

using Deadline = std::chrono::steady_clock::time_point;

constexpr auto kConnectLimit = std::chrono::milliseconds(700);
constexpr auto kSendLimit = std::chrono::seconds(5);
constexpr size_t kReceiveChunk = 16'384;

Deadline deadline_after(std::chrono::milliseconds limit) { return std::chrono::steady_clock::now() + limit; }

// Waits for the events until the deadline; false when it passed or polling failed.
bool wait_for(int fd, short events, Deadline deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd entry{fd, events, 0};
    // Capping one poll at 60 s keeps the value within an int; a longer wait goes round again with
    // the time left worked out anew, as it does after a signal.
    const int ready = ::poll(&entry, 1, static_cast<int>(std::max<int64_t>(1, std::min<int64_t>(left, 60'000))));
    if (ready < 0 && errno == EINTR) continue;
    if (ready < 0) return false;
    if (ready > 0) return true;
  }
}

bool connect_within(int fd, const SocketAddress& address) {
  if (::connect(fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) return true;
  if (errno != EINPROGRESS) return false;
  if (!wait_for(fd, POLLOUT, deadline_after(kConnectLimit))) return false;
  // Writable only means the attempt is over. A refused connection ends up here too, and SO_ERROR
  // tells the two apart.
  int error = 0;
  socklen_t length = sizeof(error);
  return ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
}

bool send_all(int fd, std::string_view bytes) {
  // Set once for all the bytes, so a peer that takes them slowly gains no extra time.
  const Deadline deadline = deadline_after(kSendLimit);
  while (!bytes.empty()) {
    // MSG_NOSIGNAL turns a closed peer into an error return; without it SIGPIPE could end the
    // process.
    const ssize_t sent = ::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (sent > 0) {
      bytes.remove_prefix(static_cast<size_t>(sent));
    } else if (sent < 0 && errno == EINTR) {
      continue;
    } else if (sent < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      if (!wait_for(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

// Everything until the peer closes, an error, or the deadline; none past the size cap.
std::optional<std::string> receive_all(int fd, Deadline deadline) {
  std::string received;
  char chunk[kReceiveChunk];
  for (;;) {
    if (!wait_for(fd, POLLIN, deadline)) return received;
    const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) continue;
    // Zero is the peer's close and a negative value a real error; both leave it to
    // http_response_body to judge the bytes so far.
    if (got <= 0) return received;
    received.append(chunk, static_cast<size_t>(got));
    // The head counts towards the cap along with the body.
    if (received.size() > kMaxModelAnswerBytes) return std::nullopt;
  }
}

}  // namespace

std::string http_request_text(std::string_view address, std::string_view method, std::string_view path,
                              std::string_view body) {
  return fmt::format(
      "{} {} HTTP/1.1\r\nHost: {}\r\nContent-Type: application/json\r\nContent-Length: {}\r\nConnection: "
      "close\r\n\r\n{}",
      method, path, address, body.size(), body);
}

std::optional<std::string> http_request(std::string_view address, std::string_view method, std::string_view path,
                                        std::string_view body, uint64_t read_limit_seconds) {
  const auto target = resolve_model_address(address);
  if (!target || !is_loopback_address(*target)) return std::nullopt;
  const UniqueFd fd(::socket(target->family(), SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
  if (!fd.ok() || !connect_within(fd.get(), *target)) return std::nullopt;
  if (!send_all(fd.get(), http_request_text(address, method, path, body))) return std::nullopt;
  // A day at most, since a huge limit would overflow the signed seconds or the clock's time point.
  const auto limit = std::chrono::seconds(std::min<uint64_t>(read_limit_seconds, 24 * 3'600));
  auto received = receive_all(fd.get(), std::chrono::steady_clock::now() + limit);
  if (!received) return std::nullopt;
  return http_response_body(*received);
}

}  // namespace quorvel
