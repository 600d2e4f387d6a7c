/*
 * Sends window events to the handler and checks three things: what the fake shell shows, which
 * notices a recording service received, and whether the marker was stored. Each test gets a new
 * fixture, so onboarding and the marker start unset.
 */
#include "app/startup/window_events.h"

#include <gtest/gtest.h>

#include "app/db/markers.h"
#include "app/services.h"
#include "support/app_fixture.h"

namespace quorvel {
namespace {

struct SentNotice {
  std::string title;
  std::string body;
  NoticeAction action;
};

class WindowEventsTest : public ::testing::Test {
 protected:
  WindowEventsTest() {
    Services recording;
    // Notices are kept in the test object instead of being sent, so tests can count and read them;
    // the lambda points back at this object.
    recording.send_notice = [this](AppHandle&, std::string title, std::string body, NoticeAction action) {
      notices.push_back({std::move(title), std::move(body), std::move(action)});
    };
    set_services(std::move(recording));
  }
  std::optional<std::string> marker() {
    DbGuard db = fixture.state.lock_db();
    return settings_value(*db, "background_notice").value();
  }

  testing::AppFixture fixture;
  std::vector<SentNotice> notices;
};

TEST_F(WindowEventsTest, ClosingTheMainWindowHidesItAndGivesTheNoticeOnce) {
  fixture.set_onboarded(true);
  handle_window_event(fixture.app, "main", WindowEvent::CloseRequested);
  EXPECT_FALSE(fixture.shell.window_visible("main"));
  // Closing again finds the marker from the first time, so there is still one notice.
  handle_window_event(fixture.app, "main", WindowEvent::CloseRequested);
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].title, "Quorvel is still working");
  EXPECT_EQ(notices[0].body,
            "It keeps organizing new files in the background. Find it in the tray — click the icon to search.");
  ASSERT_TRUE(std::holds_alternative<NoticeAction::Navigate>(notices[0].action.kind));
  EXPECT_EQ(std::get<NoticeAction::Navigate>(notices[0].action.kind).page, "home");
  EXPECT_EQ(marker(), "1");
}

TEST_F(WindowEventsTest, BeforeOnboardingNoNoticeAndNoMarkerSoItComesLater) {
  handle_window_event(fixture.app, "main", WindowEvent::CloseRequested);
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(marker(), std::nullopt);
  // Once onboarded, the same close gives the notice, as the earlier one left no marker.
  fixture.set_onboarded(true);
  handle_window_event(fixture.app, "main", WindowEvent::CloseRequested);
  EXPECT_EQ(notices.size(), 1u);
}

TEST_F(WindowEventsTest, ClosingThePanelOnlyHidesItAndOtherEventsChangeNothing) {
  // Onboarded on purpose: the absence of a notice below then comes from the label and the event,
  // not from onboarding.
  fixture.set_onboarded(true);
  ASSERT_TRUE(fixture.shell.show_window("panel"));
  handle_window_event(fixture.app, "panel", WindowEvent::CloseRequested);
  EXPECT_FALSE(fixture.shell.window_visible("panel"));
  handle_window_event(fixture.app, "main", WindowEvent::Unfocused);
  EXPECT_TRUE(fixture.shell.window_visible("main"));
  EXPECT_TRUE(notices.empty());
  EXPECT_EQ(marker(), std::nullopt);
}

TEST_F(WindowEventsTest, ShowingTheMainWindowBringsItBack) {
  // Hidden first, so that the final check depends on show_main_window.
  handle_window_event(fixture.app, "main", WindowEvent::CloseRequested);
  show_main_window(fixture.app);
  EXPECT_TRUE(fixture.shell.window_visible("main"));
}

}  // namespace
}  // namespace quorvel
