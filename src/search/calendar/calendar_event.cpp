/*
 * Turns calendar records into JSON objects for the interface; ordered_json keeps the keys in the
 * order they are written here.
 */
#include "search/calendar/calendar_event.h"

#include <nlohmann/json.hpp>

namespace quorvel {

nlohmann::ordered_json calendar_event_to_json(const CalendarEvent& event) {
  return {{"id", event.id}, {"title", event.title}, {"starts", event.starts}};
}

nlohmann::ordered_json calendar_import_to_json(const CalendarImportResult& result) {
  return {{"imported", result.imported}, {"skipped", result.skipped}};
}

}  // namespace quorvel
