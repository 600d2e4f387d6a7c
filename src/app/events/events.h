// Events to the interface: every name starts with "quorvel://" and carries one JSON payload.
// Emitting is fire-and-forget from any thread, takes no application lock and is never done while
// holding one; pages that are not connected miss the event. Start-up sets the sink (the bridge's
// event streams); before that, events go nowhere.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/result.h"
#include "platform/event_sink.h"

namespace quorvel {

// Replaces the sink events go to (start-up; tests).
void set_event_sink(std::shared_ptr<EventSink> sink);

// Sends the crash record's "quorvel://issue" through emit_event (start-up, once).
void route_issue_events_to_interface();

// Letters, digits, "-", "/", ":" and "_" only, and not empty.
bool is_valid_event_name(std::string_view name);

// Sends the event to every page. Fails for an invalid name or when the sink cannot deliver it;
// callers ignore the failure.
Status emit_event(std::string_view name, const nlohmann::ordered_json& payload);

// "quorvel://updated" with a null payload, then the tray's menu, tooltip and title are rebuilt.
void emit_updated_event();

// "quorvel://issue" with {"title", "detail"}.
Status emit_issue_event(const std::string& title, const std::string& detail);

}  // namespace quorvel
