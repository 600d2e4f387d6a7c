// EventStreams: the server-sent-event streams of the connected pages (GET /events). emit()
// serialises an event once as {"event": name, "payload": json} and queues it for every stream
// without waiting for any page; a page that falls too far behind is dropped. Each stream's
// connection thread takes its text through next_chunk(), which also gives heartbeat comments so
// that dead connections are noticed. Safe from any thread.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/event_sink.h"

namespace quorvel {

struct EventStreamsOptions {
  // Events waiting for one page; one more drops that page.
  size_t max_queued = 256;
  std::chrono::milliseconds heartbeat{15'000};
};

class EventStreams final : public EventSink {
 public:
  class Stream;

  explicit EventStreams(EventStreamsOptions options = {});

  bool emit(std::string_view name, const nlohmann::ordered_json& payload) override;

  // A new stream; its first chunk is a comment, so the page knows it is connected.
  std::shared_ptr<Stream> open();

  // The next text to send on `stream`: its queued events, or a heartbeat comment when none came
  // within the heartbeat interval; nothing once the stream is closed or dropped.
  std::optional<std::string> next_chunk(Stream& stream);

  void close(Stream& stream);
  // Ends every stream (server shut-down).
  void close_all();
  size_t open_count() const;

 private:
  EventStreamsOptions options_;
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<Stream>> streams_;
};

class EventStreams::Stream {
 private:
  friend class EventStreams;
  std::deque<std::shared_ptr<const std::string>> queue;
  std::condition_variable wake;
  bool closed = false;
};

}  // namespace quorvel
