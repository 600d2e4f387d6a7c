/*
 * Sends requests to a bridge on the loopback address and collects its event stream. A request
 * opens its own connection and hands the reply to the caller. The event reader keeps one request
 * open on a thread, which appends arriving bytes to a buffer under a mutex and wakes the calls
 * waiting on it.
 */
#include "support/bridge_client.h"

#include <atomic>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/events/events.h"

namespace quorvel::testing {

HttpReply BridgeClient::invoke(std::string_view command, std::string_view json_body) const {
  return send("POST", "/invoke/" + std::string(command), key_header(), std::string(json_body), "application/json");
}

HttpReply BridgeClient::send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                             const std::string& body, const std::string& content_type) const {
  httplib::Client client("127.0.0.1", port_);
  // Long enough for the slowest command on a busy machine (a demo reset runs text recognition on
  // nine pictures).
  client.set_read_timeout(std::chrono::seconds(120));
  client.set_tcp_nodelay(true);
  httplib::Result result = method == "POST" ? client.Post(path, headers, body, content_type)
                           : method == "GET" ? client.Get(path, headers)
                                             : client.Delete(path, headers, body, content_type);
  // A transport failure, such as a refused connection or a read timeout, becomes a reply with
  // status 0.
  if (!result) return {};
  return {result->status, result->body, result->headers};
}

httplib::Headers BridgeClient::key_header() const { return {{"X-Quorvel-Invoke-Key", key_}}; }

EventReader::EventReader(int port, const std::string& key) : client_("127.0.0.1", port) {
  client_.set_read_timeout(std::chrono::seconds(60));
  thread_ = std::thread([this, key] {
    client_.Get("/events", {{"X-Quorvel-Invoke-Key", key}}, [this](const char* data, size_t length) {
      std::lock_guard<std::mutex> lock(mutex_);
      received_.append(data, length);
      changed_.notify_all();
      return true;
    });
    // Get returns once the stream is over, so reaching this point marks its end, whatever the
    // cause.
    std::lock_guard<std::mutex> lock(mutex_);
    ended_ = true;
    changed_.notify_all();
  });
  wait_for(": connected");
}

EventReader::~EventReader() {
  // Makes the blocked Get return; without it the join could go on waiting for the server.
  client_.stop();
  thread_.join();
}

bool EventReader::wait_for(std::string_view text, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The search covers the whole buffer, so text that came before the call counts at once, and text
  // split over two chunks is found when the second arrives.
  return changed_.wait_for(lock, timeout, [&] { return received_.find(text) != std::string::npos; });
}

bool EventReader::wait_for_end(std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return ended_; });
}

std::string received_through_marker(EventReader& reader) {
  static std::atomic<int> markers{0};
  const int marker = ++markers;
  EXPECT_TRUE(emit_event("quorvel://test-marker", nlohmann::ordered_json(marker)).ok());
  // The closing brace keeps marker 1 from matching a payload of 12.
  EXPECT_TRUE(reader.wait_for(R"("quorvel://test-marker","payload":)" + std::to_string(marker) + "}"))
      << "the marker event did not come through within a minute";
  return reader.received();
}

std::string EventReader::received() {
  std::lock_guard<std::mutex> lock(mutex_);
  return received_;
}

}  // namespace quorvel::testing
