// FakeHttpServer: an HTTP server on 127.0.0.1 at a free port (cpp-httplib) whose routes answer
// as the test scripts them (status and body per path, optionally after a delay or without a
// Content-Length) and which records every request it gets. Unscripted paths answer 404. Serves
// on a thread of its own until it is destroyed (a held answer is then cut short); thread-safe.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace quorvel::testing {

class FakeHttpServer {
 public:
  struct Request {
    std::string method;
    std::string path;
    std::string body;
    std::string content_type;
  };

  struct Reply {
    int status = 200;
    std::string body;
    bool sized = true;                     // false: chunked, without a Content-Length
    std::chrono::milliseconds delay{0};    // held this long before answering
  };

  FakeHttpServer();
  ~FakeHttpServer();
  FakeHttpServer(const FakeHttpServer&) = delete;
  FakeHttpServer& operator=(const FakeHttpServer&) = delete;

  // "http://127.0.0.1:{port}" followed by the path.
  std::string url(const std::string& path) const;
  void answer(const std::string& path, int status, std::string body = {});
  void answer(const std::string& path, Reply reply);
  std::vector<Request> requests() const;

 private:
  httplib::Server server_;
  int port_ = 0;
  mutable std::mutex mutex_;
  std::condition_variable stopping_changed_;
  bool stopping_ = false;
  std::map<std::string, Reply> routes_;
  std::vector<Request> requests_;
  std::thread thread_;
};

}  // namespace quorvel::testing
