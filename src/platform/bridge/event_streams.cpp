/*
 * Fans each emitted event out to the open streams. One mutex guards the stream list and every
 * stream's queue and closed flag; emit() fills the queues and wakes the readers, and next_chunk()
 * sleeps on its own stream's condition variable until there is text, a closure or a heartbeat to
 * report.
 */
#include "platform/bridge/event_streams.h"

#include <algorithm>

#include <nlohmann/json.hpp>

namespace quorvel {

EventStreams::EventStreams(EventStreamsOptions options) : options_(options) {}

bool EventStreams::emit(std::string_view name, const nlohmann::ordered_json& payload) {
  // Built before the lock is taken, so serialising a large payload holds up no reader; the queues
  // then share this one string.
  std::shared_ptr<const std::string> message;
  try {
    const nlohmann::ordered_json event{{"event", name}, {"payload", payload}};
    message = std::make_shared<const std::string>(
        "data: " + event.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n\n");
  } catch (const nlohmann::json::exception&) {
    return false;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& stream : streams_) {
    if (stream->queue.size() >= options_.max_queued) {
      stream->closed = true;  // this page does not keep up: drop it
      stream->queue.clear();
    } else {
      stream->queue.push_back(message);
    }
    stream->wake.notify_one();
  }
  // Only the list's reference goes: a reader that still holds the stream wakes, sees closed and
  // gets nullopt.
  std::erase_if(streams_, [](const auto& stream) { return stream->closed; });
  return true;
}

std::shared_ptr<EventStreams::Stream> EventStreams::open() {
  auto stream = std::make_shared<Stream>();
  stream->queue.push_back(std::make_shared<const std::string>(": connected\n\n"));
  std::lock_guard<std::mutex> lock(mutex_);
  streams_.push_back(stream);
  return stream;
}

std::optional<std::string> EventStreams::next_chunk(Stream& stream) {
  std::unique_lock<std::mutex> lock(mutex_);
  // The wait releases the mutex, so emit() can go on meanwhile; the predicate keeps a spurious
  // wake-up from passing for a heartbeat.
  stream.wake.wait_for(lock, options_.heartbeat, [&] { return stream.closed || !stream.queue.empty(); });
  if (stream.closed) return std::nullopt;
  if (stream.queue.empty()) return ": heartbeat\n\n";
  std::string chunk;
  for (const auto& message : stream.queue) chunk += *message;
  stream.queue.clear();
  return chunk;
}

void EventStreams::close(Stream& stream) {
  std::lock_guard<std::mutex> lock(mutex_);
  stream.closed = true;
  stream.wake.notify_all();
  std::erase_if(streams_, [&](const auto& open) { return open.get() == &stream; });
}

void EventStreams::close_all() {
  std::lock_guard<std::mutex> lock(mutex_);
  for (const auto& stream : streams_) {
    stream->closed = true;
    stream->wake.notify_all();
  }
  streams_.clear();
}

size_t EventStreams::open_count() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return streams_.size();
}

}  // namespace quorvel
