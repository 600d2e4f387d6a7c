// The Find view's calendar context: importing an .ics export, listing and forgetting the imported
// meetings. Bodies run on the blocking pool and take the database lock themselves; the import
// sends its own update event.
#include "app/app_state.h"
#include "app/dispatcher/command_body.h"
#include "commands/body_helpers.h"
#include "commands/command_groups.h"
#include "engine/place/place_rule.h"
#include "search/calendar/calendar_event.h"
#include "search/calendar/calendar_import.h"

namespace quorvel {
namespace {

CommandResult import_calendar_json(AppHandle& app, const std::string& path) {
  auto readable = place_for(path, PlaceUse::read, {app.home});
  if (!readable) return readable.error();
  auto imported = import_calendar(handle_state(app), path);
  if (!imported) return imported.error();
  return calendar_import_to_json(*imported);
}

CommandResult calendar_events_json(AppHandle& app) {
  auto events = calendar_events(handle_state(app));
  if (!events) return events.error();
  auto list = nlohmann::ordered_json::array();
  for (const CalendarEvent& event : *events) list.push_back(calendar_event_to_json(event));
  return list;
}

CommandResult delete_calendar_events(AppHandle& app) { return null_or_error(clear_calendar_events(handle_state(app))); }

}  // namespace

void register_calendar_commands(Dispatcher& dispatcher, AppHandle& app) {
  dispatcher.set_body("import_calendar",
                      command_body({"path"}, [&app](AbsolutePath path) { return import_calendar_json(app, path.text); }));
  dispatcher.set_body("calendar_events", command_body([&app] { return calendar_events_json(app); }));
  dispatcher.set_body("clear_calendar", command_body([&app] { return delete_calendar_events(app); }).emitting_updated());
}

}  // namespace quorvel
