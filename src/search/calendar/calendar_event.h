// CalendarEvent and CalendarImportResult: the records of the calendar commands as the interface
// receives them. Plain data.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace quorvel {

struct CalendarEvent {
  std::string id;     // the event's UID
  std::string title;  // its summary, unescaped
  int64_t starts = 0;  // Unix seconds

  bool operator==(const CalendarEvent&) const = default;
};

struct CalendarImportResult {
  int64_t imported = 0;  // events written (inserted or updated)
  int64_t skipped = 0;   // recurring, cancelled, zoned, or without title, id or readable start
};

// {"id", "title", "starts"}.
nlohmann::ordered_json calendar_event_to_json(const CalendarEvent& event);
// {"imported", "skipped"}.
nlohmann::ordered_json calendar_import_to_json(const CalendarImportResult& result);

}  // namespace quorvel
