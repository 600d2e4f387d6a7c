// FakeModelServer: a small local model server for tests of the model client, on 127.0.0.1:0 or
// [::1]:0. Each connection's request is read (head and Content-Length body), recorded, and
// answered with the raw bytes a handler scripts for it: optionally after a delay, trickled a few
// bytes at a time, or left open until the server stops. Never downloads or runs a model.
// Thread-safe; the destructor stops every connection and joins.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::testing {

struct ModelReply {
  std::string raw;                                   // the exact bytes sent back
  std::chrono::milliseconds delay{0};                // before the first byte
  size_t trickle_bytes = 0;                          // 0: all at once
  std::chrono::milliseconds trickle_every{0};        // pause between trickled pieces
  bool hold_open = false;                            // keep the connection open after the reply
};

class FakeModelServer {
 public:
  using Handler = std::function<ModelReply(const std::string& request)>;

  // Null when the address family cannot be bound here (IPv6 switched off, say).
  static std::unique_ptr<FakeModelServer> start(Handler handler, bool ipv6 = false);
  ~FakeModelServer();
  FakeModelServer(const FakeModelServer&) = delete;
  FakeModelServer& operator=(const FakeModelServer&) = delete;

  // "127.0.0.1:<port>" or "[::1]:<port>".
  std::string address() const;
  uint16_t port() const { return port_; }
  // Every request read so far, in arrival order.
  std::vector<std::string> requests() const;
  int connections() const { return connections_.load(); }
  // Replaces the handler for later connections.
  void set_handler(Handler handler);

 private:
  FakeModelServer(int listener, uint16_t port, bool ipv6, Handler handler);
  void accept_loop();
  void serve(int fd);
  bool pause(std::chrono::milliseconds time) const;  // false once stopping

  int listener_;
  uint16_t port_;
  bool ipv6_;
  mutable std::mutex mutex_;
  Handler handler_;
  std::vector<std::string> requests_;
  std::vector<std::thread> workers_;
  std::atomic<int> connections_{0};
  std::atomic<bool> stopping_{false};
  std::thread acceptor_;
};

// "HTTP/1.1 200 OK" with a JSON content type and the body (no Content-Length; the close ends it).
std::string ok_answer(const std::string& body);
// The body of a model list: {"models":[{"name":…},…]}.
std::string model_list_body(const std::vector<std::string>& names);
// The body of a chat answer whose message content is `content`.
std::string chat_answer_body(const std::string& content);
// Whether the request is the chat call (else the model list).
bool is_chat_request(const std::string& request);
// A port on 127.0.0.1 that nothing listens on (bound, then closed).
uint16_t unused_loopback_port();

}  // namespace quorvel::testing
