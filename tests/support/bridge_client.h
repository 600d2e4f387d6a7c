// Test clients of the bridge: plain HTTP requests (with or without the invoke key) and a reader
// of the /events stream that runs on its own thread. For tests of the bridge and the dispatcher.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>

#include "support/patience.h"

namespace quorvel::testing {

struct HttpReply {
  int status = 0;  // 0 when no answer came
  std::string body;
  httplib::Headers headers;
};

class BridgeClient {
 public:
  BridgeClient(int port, std::string key) : port_(port), key_(std::move(key)) {}

  // POST /invoke/<command> with the key header and a JSON body.
  HttpReply invoke(std::string_view command, std::string_view json_body = "{}") const;
  // Any request; only the headers given are added (no key unless given).
  HttpReply send(const std::string& method, const std::string& path, const httplib::Headers& headers,
                 const std::string& body = "", const std::string& content_type = "") const;
  httplib::Headers key_header() const;
  int port() const { return port_; }

 private:
  int port_;
  std::string key_;
};

class EventReader {
 public:
  // Connects to /events with the key and waits until the stream is open.
  EventReader(int port, const std::string& key);
  ~EventReader();
  // True once everything received so far contains `text`.
  bool wait_for(std::string_view text, std::chrono::milliseconds timeout = kPatience);
  // True once the server has ended the stream.
  bool wait_for_end(std::chrono::milliseconds timeout = kPatience);
  std::string received();

 private:
  httplib::Client client_;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::string received_;
  bool ended_ = false;
  std::thread thread_;
};

// What `reader` has received once a marker event, sent now through the application's event sink,
// has come through it: every event sent before the call is in it, so what it lacks was not sent.
std::string received_through_marker(EventReader& reader);

}  // namespace quorvel::testing
