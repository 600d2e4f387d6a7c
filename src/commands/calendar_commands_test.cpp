/*
 * Drives calendar import, listing and clearing over HTTP against a temporary home and database,
 * and checks that importing the same file twice leaves one meeting.
 */
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using nlohmann::ordered_json;

class CalendarCommands : public testing::CommandsTest {};

TEST_F(CalendarCommands, ImportsOnceListsAndClears) {
  const auto ics = home().write("meetings.ics",
                                "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nUID:board-1\r\nSUMMARY:Board meeting\r\n"
                                "DTSTART:20260110T100000Z\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
  const std::string args = ordered_json{{"path", ics.string()}}.dump();
  call("import_calendar", args);
  call("import_calendar", args);
  // Keyed by its UID, the meeting appears once; 2026-01-10 10:00:00 UTC is 1768039200 seconds
  // since the epoch.
  EXPECT_EQ(call("calendar_events").dump(), R"([{"id":"board-1","title":"Board meeting","starts":1768039200}])");

  // Opened after the imports, which send update events of their own, so the one awaited below
  // comes from clearing.
  testing::EventReader events(client.port(), commands.key());
  EXPECT_EQ(call("clear_calendar"), nullptr);
  EXPECT_TRUE(events.wait_for("quorvel://updated"));
  EXPECT_EQ(call("calendar_events"), ordered_json::array());
  EXPECT_EQ(call("clear_calendar"), nullptr);  // an empty table is no error

  EXPECT_EQ(client.invoke("import_calendar", "{}").body, "invalid args `path` for command `import_calendar`: command import_calendar missing required key path");
}

}  // namespace
}  // namespace quorvel
