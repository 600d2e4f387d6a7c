/*
 * Checks an event's name and hands it to the one sink of the process, whose pointer a mutex
 * guards. Sending copies that pointer under the lock and calls the sink after releasing it, so a
 * sink replaced meanwhile lives until its call ends. Without a sink, sending succeeds and the
 * event is lost.
 */
#include "app/events/events.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <nlohmann/json.hpp>

#include "app/log/crash_record.h"
#include "app/services.h"

namespace quorvel {
namespace {

std::mutex sink_mutex;
std::shared_ptr<EventSink> current_sink;

std::shared_ptr<EventSink> event_sink() {
  std::lock_guard<std::mutex> lock(sink_mutex);
  return current_sink;
}

}  // namespace

void set_event_sink(std::shared_ptr<EventSink> sink) {
  std::lock_guard<std::mutex> lock(sink_mutex);
  current_sink = std::move(sink);
}

void route_issue_events_to_interface() {
  set_issue_event_sink([](const std::string& event, const nlohmann::ordered_json& payload) {
    (void)emit_event(event, payload);
  });
}

bool is_valid_event_name(std::string_view name) {
  // The cast matters because isalnum is undefined for negative values, which a char of a UTF-8
  // text can have.
  return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '/' || c == ':' || c == '_';
  });
}

Status emit_event(std::string_view name, const nlohmann::ordered_json& payload) {
  if (!is_valid_event_name(name)) return fail("\"" + std::string(name) + "\" is not a valid event name");
  const auto sink = event_sink();
  if (sink && !sink->emit(name, payload)) return fail("the event " + std::string(name) + " could not be delivered");
  return {};
}

void emit_updated_event() {
  (void)emit_event("quorvel://updated", nullptr);
  // Without a registered handle only the tray is skipped.
  if (AppHandle* app = registered_app_handle()) services().refresh_tray(*app);
}

Status emit_issue_event(const std::string& title, const std::string& detail) {
  return emit_event("quorvel://issue", {{"title", title}, {"detail", detail}});
}

}  // namespace quorvel
