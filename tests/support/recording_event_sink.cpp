/*
 * Stores copies of events under a mutex and wakes waiting tests through a condition variable;
 * readers get copies, so later events can't change what they hold.
 */
#include "support/recording_event_sink.h"

#include "app/events/events.h"

namespace quorvel::testing {

std::shared_ptr<RecordingEventSink> RecordingEventSink::install() {
  auto sink = std::make_shared<RecordingEventSink>();
  set_event_sink(sink);
  return sink;
}

RecordingEventSink::~RecordingEventSink() = default;

bool RecordingEventSink::emit(std::string_view name, const nlohmann::ordered_json& payload) {
  std::lock_guard lock(mutex_);
  events_.emplace_back(std::string(name), payload);
  arrived_.notify_all();
  return true;
}

std::vector<RecordingEventSink::Event> RecordingEventSink::events() const {
  std::lock_guard lock(mutex_);
  return events_;
}

std::vector<RecordingEventSink::Event> RecordingEventSink::wait_for(size_t count,
                                                                    std::chrono::milliseconds limit) const {
  std::unique_lock lock(mutex_);
  // The count covers events since the sink was made, not since this call: after three, wait for 4
  // to see another. On timeout the list is shorter.
  arrived_.wait_for(lock, limit, [&] { return events_.size() >= count; });
  return events_;
}

}  // namespace quorvel::testing
