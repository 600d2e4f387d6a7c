/*
 * Wraps each value as JSON and hands it to emit_event, returning its status.
 */
#include "service/interface_events.h"

#include <nlohmann/json.hpp>

#include "app/events/events.h"

namespace quorvel {

Status emit_text_event(AppHandle&, std::string_view event, const std::string& text) {
  // The text becomes a JSON string value and is not parsed as JSON.
  return emit_event(event, nlohmann::ordered_json(text));
}

Status emit_show_date_event(AppHandle&, std::int64_t id) {
  return emit_event("quorvel://show-date", nlohmann::ordered_json(id));
}

Status emit_report_event(AppHandle&, const ReportRequest& request) {
  return emit_event("quorvel://report", {{"kind", request.kind}});
}

}  // namespace quorvel
