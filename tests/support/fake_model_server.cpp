/*
 * Serves scripted bytes over plain TCP. start() opens a loopback listener and hands it to an
 * acceptor thread, which gives each connection a worker running serve(). A worker reads one
 * request, records it, asks the handler for a reply and sends it at the pace the reply sets. The
 * mutex guards the handler and the recorded requests, while the atomic stop flag is checked
 * between short waits so that the destructor can join the threads.
 */
#include "support/fake_model_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include <nlohmann/json.hpp>

#include "support/patience.h"

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

// Also true when the peer has closed or the socket has an error, as poll reports those as events;
// the call that follows finds out which. A timeout or a failed poll gives false.
bool readable(int fd, int timeout_ms) {
  pollfd entry{fd, POLLIN, 0};
  return ::poll(&entry, 1, timeout_ms) > 0;
}

// Gives 0 without the header, so such a request ends at its blank line. The match is
// case-sensitive, and 16 is the length of "Content-Length: ".
size_t content_length(const std::string& head) {
  const auto at = head.find("Content-Length: ");
  return at == std::string::npos ? 0 : std::strtoul(head.c_str() + at + 16, nullptr, 10);
}

}  // namespace

std::unique_ptr<FakeModelServer> FakeModelServer::start(Handler handler, bool ipv6) {
  const int fd = ::socket(ipv6 ? AF_INET6 : AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return nullptr;
  // Zeroed, so the port is 0 and the system picks a free one, which getsockname reads back below.
  // The type is large enough for either address family.
  sockaddr_storage storage{};
  socklen_t length = 0;
  if (ipv6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_addr = in6addr_loopback;
    length = sizeof(sockaddr_in6);
  } else {
    auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
    v4->sin_family = AF_INET;
    v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    length = sizeof(sockaddr_in);
  }
  // The socket listens before start() returns, so a client may connect at once and wait in the
  // backlog until the acceptor gets to it.
  if (::bind(fd, reinterpret_cast<sockaddr*>(&storage), length) != 0 || ::listen(fd, 16) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&storage), &length) != 0) {
    ::close(fd);
    return nullptr;
  }
  const uint16_t port = ntohs(ipv6 ? reinterpret_cast<sockaddr_in6*>(&storage)->sin6_port
                                   : reinterpret_cast<sockaddr_in*>(&storage)->sin_port);
  // The constructor is private, so std::make_unique couldn't call it.
  return std::unique_ptr<FakeModelServer>(new FakeModelServer(fd, port, ipv6, std::move(handler)));
}

FakeModelServer::FakeModelServer(int listener, uint16_t port, bool ipv6, Handler handler)
    : listener_(listener), port_(port), ipv6_(ipv6), handler_(std::move(handler)) {
  acceptor_ = std::thread([this] { accept_loop(); });
}

FakeModelServer::~FakeModelServer() {
  // The acceptor is joined first because it alone adds workers; after that the list can be walked
  // without the lock.
  stopping_ = true;
  acceptor_.join();
  for (auto& worker : workers_) worker.join();
  ::close(listener_);
}

std::string FakeModelServer::address() const {
  return (ipv6_ ? "[::1]:" : "127.0.0.1:") + std::to_string(port_);
}

std::vector<std::string> FakeModelServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

void FakeModelServer::set_handler(Handler handler) {
  std::lock_guard lock(mutex_);
  handler_ = std::move(handler);
}

void FakeModelServer::accept_loop() {
  while (!stopping_) {
    if (!readable(listener_, 20)) continue;
    const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
    if (fd < 0) continue;
    ++connections_;
    std::lock_guard lock(mutex_);
    // A finished worker stays in the list until the destructor joins it.
    workers_.emplace_back([this, fd] { serve(fd); });
  }
}

// Sleeps in slices of at most 10 ms so that a stop is noticed soon: 25 ms takes up to three slices
// and may run slightly over. A time of 0 only reports whether the server is stopping.
bool FakeModelServer::pause(std::chrono::milliseconds time) const {
  const auto until = std::chrono::steady_clock::now() + time;
  while (std::chrono::steady_clock::now() < until) {
    if (stopping_) return false;
    std::this_thread::sleep_for(std::min<std::chrono::milliseconds>(10ms, time));
  }
  return !stopping_;
}

void FakeModelServer::serve(int fd) {
  std::string request;
  char buffer[4096];
  // Limits the wait for a client that never completes its request. Whatever had arrived by then is
  // still recorded and passed to the handler.
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    const size_t head_end = request.find("\r\n\r\n");
    // A head of 100 bytes with "Content-Length: 20" is complete at 100 + 4 + 20 = 124 bytes, the 4
    // being the blank line's characters.
    if (head_end != std::string::npos && request.size() >= head_end + 4 + content_length(request.substr(0, head_end))) {
      break;
    }
    if (stopping_ || std::chrono::steady_clock::now() > give_up) break;
    if (!readable(fd, 20)) continue;
    const ssize_t got = ::recv(fd, buffer, sizeof(buffer), 0);
    if (got <= 0) break;
    request.append(buffer, static_cast<size_t>(got));
  }
  Handler handler;
  {
    std::lock_guard lock(mutex_);
    requests_.push_back(request);
    // Copied so that it runs without the lock: a slow handler doesn't hold up other connections,
    // and it may call requests() without a deadlock.
    handler = handler_;
  }
  const ModelReply reply = handler(request);
  if (pause(reply.delay)) {
    // Ten bytes with trickle_bytes 4 are offered as 4, 4 and 2. With 0 the whole reply is one
    // step, and an empty reply never enters the loop.
    const size_t step = reply.trickle_bytes == 0 ? reply.raw.size() : reply.trickle_bytes;
    for (size_t sent = 0; sent < reply.raw.size(); sent += step) {
      // MSG_NOSIGNAL makes writing to a closed connection an error; otherwise SIGPIPE could end
      // the whole test process.
      if (::send(fd, reply.raw.data() + sent, std::min(step, reply.raw.size() - sent), MSG_NOSIGNAL) < 0) break;
      if (reply.trickle_bytes != 0 && !pause(reply.trickle_every)) break;
    }
    while (reply.hold_open && pause(20ms)) {
    }
  }
  ::close(fd);
}

std::string ok_answer(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\n\r\n" + body;
}

std::string model_list_body(const std::vector<std::string>& names) {
  // Made an array explicitly, so that no names give [] and not null.
  nlohmann::json models = nlohmann::json::array();
  for (const auto& name : names) models.push_back({{"name", name}, {"size", 1}});
  return nlohmann::json{{"models", models}}.dump();
}

std::string chat_answer_body(const std::string& content) {
  return nlohmann::json{{"message", {{"role", "assistant"}, {"content", content}}}, {"done", true}}.dump();
}

// The space after the path keeps longer paths such as "/api/chat/x" from matching.
bool is_chat_request(const std::string& request) { return request.starts_with("POST /api/chat "); }

uint16_t unused_loopback_port() {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  // The port is left at 0, so bind picks a free one and getsockname tells which.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), length);
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

}  // namespace quorvel::testing
