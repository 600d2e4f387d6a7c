// EventSink: where the application's events to the interface go ("quorvel://updated" and the
// rest). The bridge's EventStreams is the real one; tests record events with a fake.
// emit() never blocks and is never called with the settings or database lock held.
#pragma once

#include <string_view>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

class EventSink {
 public:
  virtual ~EventSink() = default;
  // Hands the event to every page connected now (pages that connect later never see it).
  // False when it could not be delivered.
  virtual bool emit(std::string_view name, const nlohmann::ordered_json& payload) = 0;
};

}  // namespace quorvel
