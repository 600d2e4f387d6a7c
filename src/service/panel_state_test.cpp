// The panel's toggle on the tray icon, its hiding on blur with the 400 ms guard, and its
// placement under the last known icon rectangle, over a fake shell and a fake clock.
#include "service/panel_state.h"

#include <gtest/gtest.h>

#include "app/events/events.h"
#include "support/app_fixture.h"
#include "support/recording_event_sink.h"

namespace quorvel {
namespace {

using Kind = TrayIconEvent::Kind;
using Button = TrayIconEvent::Button;
using State = TrayIconEvent::ButtonState;

// The icon at the top right of a 1920 by 1080 screen whose bar is 30 pixels tall.
TrayIconEvent icon_event(Kind kind, Button button = Button::Left, State state = State::Released) {
  return {kind, button, state, 1700, 0, 24, 30};
}
const TrayIconEvent kLeftClick = icon_event(Kind::Click);
// The icon's centre is 1700 + 12 = 1712 and half the panel is 190, so x is 1522; y is the work
// area's top, 30, plus the margin of 6.
const PanelPosition kUnderIcon{1522, 36};

class PanelStateTest : public ::testing::Test {
 protected:
  PanelStateTest() {
    // The screen starts at y 0 but its work area at 30, so the icon's centre at y 15 counts as a
    // bar above the work area.
    fixture.shell.set_screens({{0, 0, 1920, 1080, Monitor{1, 0, 30, 1920, 1050}}});
  }
  // The sink is set outside the fixture object, so it is cleared here and no later test sends to
  // this one's recorder.
  ~PanelStateTest() override { set_event_sink(nullptr); }

  // Sends the release alone, with no Enter before it, so the hover flag stays down and a blur that
  // follows can hide the panel.
  void click() { handle_tray_icon_event(fixture.app, panel, kLeftClick); }
  bool panel_visible() const { return fixture.shell.window_visible("panel"); }
  // Checks each panel event's payload while counting, so a wrong payload fails the test even when
  // the number is right.
  size_t panel_events() const {
    size_t count = 0;
    for (const auto& [name, payload] : sink->events()) {
      if (name == "quorvel://panel") {
        EXPECT_EQ(payload, nlohmann::ordered_json({{"focus", true}}));
        ++count;
      }
    }
    return count;
  }

  testing::AppFixture fixture;
  PanelState panel;
  std::shared_ptr<testing::RecordingEventSink> sink = testing::RecordingEventSink::install();
};

TEST_F(PanelStateTest, LeftClickOpensThePanelUnderTheIconFocusedAndTellsThePage) {
  click();
  EXPECT_TRUE(panel_visible());
  EXPECT_EQ(fixture.shell.times_focused("panel"), 1);
  const auto position = fixture.shell.window_position("panel");
  ASSERT_TRUE(position);
  EXPECT_EQ((PanelPosition{position->first, position->second}), kUnderIcon);  // 6 points below the bar
  EXPECT_EQ(panel_events(), 1u);
}

TEST_F(PanelStateTest, ClickOnTheOpenPanelClosesItAndTheNextClickReopensAtOnce) {
  click();
  // The toggle does not read the hover flag; the second click hides because the window is visible.
  // Enter only makes the sequence like that of a real pointer.
  handle_tray_icon_event(fixture.app, panel, icon_event(Kind::Enter));
  click();
  EXPECT_FALSE(panel_visible());
  EXPECT_FALSE(panel.last_hidden());  // only the blur stamps it
  click();
  EXPECT_TRUE(panel_visible());
  EXPECT_EQ(panel_events(), 2u);
}

TEST_F(PanelStateTest, BlurHidesAndAClickWithin400MsDoesNotReopen) {
  click();
  hide_panel_on_blur(fixture.app, panel, WindowEvent::Unfocused);
  EXPECT_FALSE(panel_visible());
  EXPECT_EQ(panel.last_hidden(), fixture.clock.uptime_ms());

  // The clock stands 399 ms after the hide, one short of the guard, so the click is refused. One
  // more millisecond makes the difference 400, which is no longer below the guard.
  fixture.clock.advance_ms(399);
  click();
  EXPECT_FALSE(panel_visible());
  fixture.clock.advance_ms(1);
  click();
  EXPECT_TRUE(panel_visible());
  // One event for the first opening and one for the last click; the refused click returns before
  // it emits.
  EXPECT_EQ(panel_events(), 2u);
}

TEST_F(PanelStateTest, BlurLeavesThePanelAloneWhileThePointerIsOnTheIconOrForOtherEvents) {
  // Focused and CloseRequested are turned away by the handler's first check, before visibility or
  // hover count.
  click();
  hide_panel_on_blur(fixture.app, panel, WindowEvent::Focused);
  hide_panel_on_blur(fixture.app, panel, WindowEvent::CloseRequested);
  EXPECT_TRUE(panel_visible());

  // With the hover flag raised, the same blur that hides the panel after Leave is ignored.
  handle_tray_icon_event(fixture.app, panel, icon_event(Kind::Enter));
  hide_panel_on_blur(fixture.app, panel, WindowEvent::Unfocused);
  EXPECT_TRUE(panel_visible());

  handle_tray_icon_event(fixture.app, panel, icon_event(Kind::Leave));
  hide_panel_on_blur(fixture.app, panel, WindowEvent::Unfocused);
  EXPECT_FALSE(panel_visible());
  // A blur of a hidden panel stamps nothing new.
  fixture.clock.advance_ms(1000);
  // The clock has moved on a second since the hide, so a new stamp would differ from this one and
  // be noticed.
  const auto stamped = panel.last_hidden();
  hide_panel_on_blur(fixture.app, panel, WindowEvent::Unfocused);
  EXPECT_EQ(panel.last_hidden(), stamped);
}

// The first loop starts with the panel hidden and the second with it shown, so a stray toggle
// would show as an opening in one and a closing in the other. The single event at the end comes
// from the left release between them.
TEST_F(PanelStateTest, OtherButtonsPressesAndDoubleClicksNeitherOpenNorClose) {
  for (const TrayIconEvent& event :
       {icon_event(Kind::Click, Button::Right), icon_event(Kind::Click, Button::Middle),
        icon_event(Kind::Click, Button::Left, State::Pressed), icon_event(Kind::DoubleClick)}) {
    handle_tray_icon_event(fixture.app, panel, event);
    EXPECT_FALSE(panel_visible());
  }
  click();
  for (const TrayIconEvent& event : {icon_event(Kind::Click, Button::Right), icon_event(Kind::DoubleClick)}) {
    handle_tray_icon_event(fixture.app, panel, event);
    EXPECT_TRUE(panel_visible());
  }
  EXPECT_EQ(panel_events(), 1u);
}

TEST_F(PanelStateTest, PlacementUsesTheMonitorAtTheOriginOrThePrimaryBeforeAnyIconEvent) {
  // With no rectangle stored, x is 1920 - 380 - 6 = 1534 and y is 30 + 6 = 36.
  place_panel_under_tray(fixture.app, panel);
  EXPECT_EQ(fixture.shell.window_position("panel"), (std::pair<int, int>{1534, 36}));  // top right

  // No monitor holds (0, 0): the primary one.
  fixture.shell.set_screens({{2000, 0, 1000, 800, Monitor{2, 2000, 0, 1000, 800}}});
  // At scale 2 the panel is 760 pixels wide with a margin of 12, which gives x = 2228; the last
  // step expects the same position, since without a monitor nothing is moved.
  place_panel_under_tray(fixture.app, panel);
  EXPECT_EQ(fixture.shell.window_position("panel"), (std::pair<int, int>{2000 + 1000 - 760 - 12, 12}));

  fixture.shell.set_screens({});
  place_panel_under_tray(fixture.app, panel);  // nowhere to place it: it stays
  EXPECT_EQ(fixture.shell.window_position("panel"), (std::pair<int, int>{2228, 12}));
}

TEST_F(PanelStateTest, ResizePlacesAgainAtTheKeptHeightUnderTheLastIconRectangle) {
  Services wired;
  // The events below go through the wired hooks, so the test also covers that they reach this
  // panel.
  fill_panel_services(wired, panel);
  // The icon in a bar at the bottom of the screen, inside the work area's lower half.
  wired.handle_tray_icon_event(fixture.app, {Kind::Move, Button::Left, State::Released, 1700, 1000, 24, 30});
  wired.handle_tray_icon_event(fixture.app, icon_event(Kind::Leave));  // the rectangle stays
  // The temporary accessor gives the lock back at the end of the line. Kept in a variable, it
  // would still hold the mutex when the placement below locks it on the same thread.
  panel.lock_panel_state().height() = 300;
  place_panel_under_tray(fixture.app, panel);
  // Bottom edge 694 + 300 = 1000 - 6: six points above the icon.
  EXPECT_EQ(fixture.shell.window_position("panel"), (std::pair<int, int>{1522, 694}));
  EXPECT_EQ(panel.lock_panel_state().height(), 300);
}

TEST_F(PanelStateTest, WithoutAPanelWindowTheToggleDoesNothing) {
  // A shell that is given screens but no panel window. The toggle returns at its window check,
  // before placing or emitting, and the blur handler returns before it stamps a time.
  testing::FakeShell no_panel;
  no_panel.set_screens({{0, 0, 1920, 1080, Monitor{1, 0, 30, 1920, 1050}}});
  // Everything but the shell is borrowed from the fixture, so the missing window is what makes the
  // difference.
  AppHandle bare{no_panel, fixture.autostart, fixture.launcher, fixture.clock,
                 fixture.app.trash, fixture.app.account, fixture.app.placeholders, fixture.app.desktop_search,
                 fixture.main_thread, fixture.blocking_pool, {"quorvel"}, {}, {}, {}, nullptr};
  handle_tray_icon_event(bare, panel, kLeftClick);
  hide_panel_on_blur(bare, panel, WindowEvent::Unfocused);
  EXPECT_FALSE(no_panel.window_visible("panel"));
  EXPECT_FALSE(no_panel.window_position("panel"));
  EXPECT_FALSE(panel.last_hidden());
  EXPECT_EQ(panel_events(), 0u);
}

}  // namespace
}  // namespace quorvel
