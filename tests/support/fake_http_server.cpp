/*
 * Answers HTTP requests from a table of replies keyed by path. The handler records the request and
 * copies its reply under the mutex, then waits out the delay on a condition variable that the
 * destructor can wake. The constructor returns once the server runs, so a test can use url()
 * straight away.
 */
#include "support/fake_http_server.h"

#include <chrono>
#include <stdexcept>

namespace quorvel::testing {

FakeHttpServer::FakeHttpServer() {
  auto handle = [this](const httplib::Request& request, httplib::Response& response) {
    // Stands as it is, a 404 without a body, when the path has no route.
    Reply reply{404};
    {
      std::unique_lock lock(mutex_);
      requests_.push_back({request.method, request.path, request.body, request.get_header_value("Content-Type")});
      if (auto route = routes_.find(request.path); route != routes_.end()) reply = route->second;
      // The wait lets go of the lock, so other requests and answer() carry on during a delay. The
      // reply is already a copy, so changing the route meanwhile doesn't alter it.
      stopping_changed_.wait_for(lock, reply.delay, [this] { return stopping_; });
    }
    response.status = reply.status;
    // An empty body returns before `sized` is looked at, so that field matters only when there is
    // a body.
    if (reply.body.empty()) return;
    if (reply.sized) {
      response.set_content(reply.body, "application/json");
      return;
    }
    response.set_chunked_content_provider("application/octet-stream",
                                          [body = std::move(reply.body)](size_t offset, httplib::DataSink& sink) {
                                            // The first call has offset 0 and writes the body;
                                            // once the offset reaches the body's size, the stream
                                            // is ended.
                                            if (offset < body.size()) sink.write(body.data() + offset, body.size() - offset);
                                            else sink.done();
                                            return true;
                                          });
  };
  server_.Get(".*", handle);
  server_.Post(".*", handle);
  port_ = server_.bind_to_any_port("127.0.0.1");
  if (port_ <= 0) throw std::runtime_error("no free port for the fake HTTP server");
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  // A stop before the loop runs would be missed and the loop would never end.
  while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

FakeHttpServer::~FakeHttpServer() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex, so a handler about to wait can't check the flag too early and then miss
    // the wake-up.
    stopping_ = true;
  }
  stopping_changed_.notify_all();
  server_.stop();
  thread_.join();
}

std::string FakeHttpServer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void FakeHttpServer::answer(const std::string& path, int status, std::string body) {
  answer(path, Reply{status, std::move(body)});
}

void FakeHttpServer::answer(const std::string& path, Reply reply) {
  std::lock_guard lock(mutex_);
  routes_[path] = std::move(reply);
}

std::vector<FakeHttpServer::Request> FakeHttpServer::requests() const {
  std::lock_guard lock(mutex_);
  return requests_;
}

}  // namespace quorvel::testing
