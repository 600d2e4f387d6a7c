/*
 * Serves reads from the bytes already received and turns to the socket once they are used up;
 * writes go straight to the socket or, once muted, nowhere. Whatever touches the socket for data
 * first polls it with the timeout. offset_ marks how much of received_ has been read, and taking
 * the bytes out empties that buffer, so a second take answers nothing.
 */
#include "platform/bridge/socket_stream.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cstring>

namespace quorvel {
namespace {

using AddressOf = int (*)(int, sockaddr*, socklen_t*);

// Leaves ip and port untouched when the lookup fails or the address is not IPv4.
void address_of(int socket, AddressOf get, std::string& ip, int& port) {
  sockaddr_storage address{};
  socklen_t length = sizeof address;
  if (get(socket, reinterpret_cast<sockaddr*>(&address), &length) != 0 || address.ss_family != AF_INET) return;
  const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
  char text[INET_ADDRSTRLEN] = {};
  inet_ntop(AF_INET, &v4.sin_addr, text, sizeof text);
  ip = text;
  port = ntohs(v4.sin_port);
}

}  // namespace

SocketStream::SocketStream(int socket, std::string received, std::chrono::milliseconds timeout)
    : socket_(socket), received_(std::move(received)), timeout_(timeout) {}

bool SocketStream::wait_for(short events) const {
  pollfd polled{socket_, events, 0};
  int ready;
  do {
    ready = poll(&polled, 1, static_cast<int>(timeout_.count()));
  } while (ready < 0 && errno == EINTR);
  // POLLHUP alone is no failure, so what a departed peer sent last can still be read.
  return ready > 0 && (polled.revents & events) && !(polled.revents & (POLLERR | POLLNVAL));
}

bool SocketStream::is_readable() const { return offset_ < received_.size() || wait_for(POLLIN); }

bool SocketStream::is_writable() const { return muted_ || wait_for(POLLOUT); }

// Gives buffered bytes alone, even when fewer than asked: with 5 left and size 100 it answers 5
// without waiting on the socket. 0 from the socket means the peer has closed.
ssize_t SocketStream::read(char* ptr, size_t size) {
  if (offset_ < received_.size()) {
    const size_t n = std::min(size, received_.size() - offset_);
    std::memcpy(ptr, received_.data() + offset_, n);
    offset_ += n;
    return static_cast<ssize_t>(n);
  }
  if (!wait_for(POLLIN)) return -1;
  ssize_t n;
  do {
    n = recv(socket_, ptr, size, 0);
  } while (n < 0 && errno == EINTR);
  return n;
}

ssize_t SocketStream::write(const char* ptr, size_t size) {
  if (muted_) return static_cast<ssize_t>(size);
  if (!wait_for(POLLOUT)) return -1;
  ssize_t n;
  do {
    // With MSG_NOSIGNAL a closed peer gives an error instead of a SIGPIPE. The count sent may be
    // less than size.
    n = send(socket_, ptr, size, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n;
}

void SocketStream::get_remote_ip_and_port(std::string& ip, int& port) const {
  address_of(socket_, getpeername, ip, port);
}

void SocketStream::get_local_ip_and_port(std::string& ip, int& port) const {
  address_of(socket_, getsockname, ip, port);
}

std::string SocketStream::take_whole() {
  offset_ = 0;
  return take_unread();
}

// The view points into received_, so it must not be used after either take.
std::string_view SocketStream::unread() const {
  return std::string_view(received_).substr(std::min(offset_, received_.size()));
}

std::string SocketStream::take_unread() {
  std::string unread = received_.substr(std::min(offset_, received_.size()));
  received_.clear();
  offset_ = 0;
  return unread;
}

}  // namespace quorvel
