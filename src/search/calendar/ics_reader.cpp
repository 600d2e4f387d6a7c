/*
 * Reads iCalendar text into complete one-time events and a count of those skipped. The text is
 * first unfolded into whole lines, then walked once with at most one event draft open, whose
 * fields are filled property by property. A draft is judged only at its end line, so the order of
 * its properties doesn't matter.
 */
#include "search/calendar/ics_reader.h"

#include <algorithm>
#include <optional>
#include <string>

#include "search/calendar/ics_start.h"

namespace quorvel {
namespace {

// Lines split at line feeds, trailing carriage returns removed, continuation lines joined.
std::vector<std::string> unfolded_lines(std::string_view text) {
  std::vector<std::string> lines;
  size_t from = 0;
  // The bound is inclusive so that a last line without a line feed is still taken; text ending in
  // one gives a final empty line, which does no harm.
  while (from <= text.size()) {
    size_t end = text.find('\n', from);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(from, end - from);
    while (line.ends_with('\r')) line.remove_suffix(1);
    if (!line.empty() && (line.front() == ' ' || line.front() == '\t')) {
      // Drops only the one folding character; further blanks belong to the value. A continuation
      // with no line before it is ignored.
      if (!lines.empty()) lines.back().append(line.substr(1));
    } else {
      lines.emplace_back(line);
    }
    from = end + 1;
  }
  return lines;
}

// `skip`, once set, stays set until the event ends. `depth` counts the nested components open
// inside the event.
struct EventDraft {
  std::string uid;
  std::string summary;
  std::optional<int64_t> start;
  bool skip = false;
  int depth = 0;
};

void read_property(std::string_view line, EventDraft& event) {
  const size_t colon = line.find(':');
  if (colon == std::string_view::npos) return;
  const std::string_view head = line.substr(0, colon);
  const std::string_view value = line.substr(colon + 1);
  // Parameters are cut off at the first semicolon: "DTSTART;VALUE=DATE:20240105" gives the name
  // DTSTART and the value 20240105.
  const std::string_view name = head.substr(0, head.find(';'));
  if (name == "UID") {
    event.uid = value;
  } else if (name == "SUMMARY") {
    event.summary = unescape_ics_text(value);
  } else if (name == "DTSTART") {
    if (head.find("TZID=") != std::string_view::npos) {
      event.skip = true;
    } else {
      event.start = parse_ics_start(value);
    }
  } else if (name == "RRULE" || name == "RDATE" || name == "EXDATE" || name == "RECURRENCE-ID") {
    event.skip = true;
  } else if (name == "STATUS" && value == "CANCELLED") {
    event.skip = true;
  }
}

}  // namespace

std::string unescape_ics_text(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size(); ++i) {
    // A backslash at the very end has nothing to escape and is kept as it is.
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
    } else {
      const char next = value[++i];
      // An escaped line break becomes a space, which keeps a title on one line; before other
      // characters only the backslash goes.
      out += (next == 'n' || next == 'N') ? ' ' : next;
    }
  }
  return out;
}

Result<IcsEvents> read_ics_events(std::string_view text) {
  const auto lines = unfolded_lines(text);
  const auto has_line = [&](std::string_view wanted) {
    return std::find(lines.begin(), lines.end(), wanted) != lines.end();
  };
  if (!has_line("BEGIN:VCALENDAR") || !has_line("END:VCALENDAR")) return refusal("Choose a valid .ics calendar export");

  IcsEvents out;
  std::optional<EventDraft> event;
  for (const std::string_view line : lines) {
    if (line == "BEGIN:VEVENT") {
      event.emplace();  // an unfinished event before it is dropped uncounted
    } else if (!event) {
      continue;
    } else if (line == "END:VEVENT") {
      if (event->skip || event->summary.empty() || event->uid.empty() || !event->start) {
        ++out.skipped;
      } else {
        out.events.push_back(CalendarEvent{event->uid, event->summary, *event->start});
      }
      event.reset();
    } else if (line.size() >= 6 && line.starts_with("BEGIN:")) {
      // Properties are read only at depth 0, so an alarm's SUMMARY can't overwrite the event's
      // title.
      ++event->depth;
    } else if (line.size() >= 4 && line.starts_with("END:")) {
      --event->depth;
    } else if (event->depth == 0) {
      read_property(line, *event);
    }
  }
  // An event still open at the end of the text fails the whole file, including the events already
  // collected.
  if (event) return refusal("Calendar contains an incomplete event");
  return out;
}

}  // namespace quorvel
