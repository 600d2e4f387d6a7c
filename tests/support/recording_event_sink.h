// RecordingEventSink: an event sink that keeps every event sent to the interface, for tests of
// code that talks to the page; it can wait for events sent from other threads. Thread-safe.
#pragma once

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/event_sink.h"
#include "support/patience.h"

namespace quorvel::testing {

class RecordingEventSink final : public EventSink {
 public:
  using Event = std::pair<std::string, nlohmann::ordered_json>;

  // A sink that receives the application's events from now on (set_event_sink(nullptr) ends it).
  static std::shared_ptr<RecordingEventSink> install();
  ~RecordingEventSink() override;

  bool emit(std::string_view name, const nlohmann::ordered_json& payload) override;
  std::vector<Event> events() const;
  // Waits until at least `count` events arrived (or the time is up); all events so far.
  std::vector<Event> wait_for(size_t count, std::chrono::milliseconds limit = kPatience) const;

 private:
  mutable std::mutex mutex_;
  mutable std::condition_variable arrived_;
  std::vector<Event> events_;
};

}  // namespace quorvel::testing
