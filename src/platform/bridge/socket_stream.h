// SocketStream: the httplib stream one bridge request is served on: first the bytes the head
// waiter already read, then the socket itself, each read and write bounded by its timeout. It never
// reads ahead, so what the request did not consume stays for the connection's next head. Used by
// one worker thread at a time.
#pragma once

#include <httplib.h>

#include <chrono>
#include <string>
#include <string_view>

namespace quorvel {

class SocketStream final : public httplib::Stream {
 public:
  SocketStream(int socket, std::string received, std::chrono::milliseconds timeout);

  bool is_readable() const override;
  bool is_writable() const override;
  ssize_t read(char* ptr, size_t size) override;
  ssize_t write(const char* ptr, size_t size) override;
  void get_remote_ip_and_port(std::string& ip, int& port) const override;
  void get_local_ip_and_port(std::string& ip, int& port) const override;
  socket_t socket() const override { return socket_; }

  // What was received but not read by the request.
  std::string take_unread();
  // Everything received, read or not: the request, to be served again once its body is whole.
  std::string take_whole();
  // The received bytes the request has not read yet.
  std::string_view unread() const;
  // From now on writes are dropped (reported as sent): the request is answered later.
  void mute() { muted_ = true; }

 private:
  bool wait_for(short events) const;

  const int socket_;
  std::string received_;
  size_t offset_ = 0;
  const std::chrono::milliseconds timeout_;
  bool muted_ = false;
};

}  // namespace quorvel
