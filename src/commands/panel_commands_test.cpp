// The panel commands through the bridge: hiding, resizing within its bounds, and leaving for the
// main window with or without a view.
#include <gtest/gtest.h>

#include "commands/commands_test_fixture.h"
#include "service/panel_placement.h"

namespace quorvel {
namespace {

using PanelCommandsTest = testing::CommandsTest;

TEST_F(PanelCommandsTest, ResizeKeepsTheHeightWithinBoundsAndPlacesThePanelAgain) {
  const Monitor monitor{1, 0, 30, 1920, 1050};
  fixture.shell.set_screens({{0, 0, 1920, 1080, monitor}});
  // The icon in a bar at the bottom of the screen: the panel's top depends on its height.
  const TrayRect icon{1700, 1000, 24, 30};
  panel.set_tray_rect(icon);

  const struct {
    const char* args;
    double height;
  } cases[] = {{R"({"height":100})", 160}, {R"({"height":900})", 640}, {R"({"height":420})", 420}, {R"({"height":333.5})", 333.5}};
  for (const auto& c : cases) {
    ASSERT_TRUE(fixture.shell.set_window_position("panel", 0, 0));
    EXPECT_EQ(call("panel_resize", c.args), nullptr);
    EXPECT_EQ(panel.lock_panel_state().height(), c.height) << c.args;
    EXPECT_EQ(fixture.shell.window_size("panel"), (std::pair<double, double>{380, c.height})) << c.args;
    const PanelPosition under_icon = panel_position(icon, c.height, monitor);
    EXPECT_EQ(fixture.shell.window_position("panel"), (std::pair<int, int>{under_icon.x, under_icon.y})) << c.args;
  }
  EXPECT_EQ(client.invoke("panel_resize", R"({"height":"tall"})").body,
            "invalid args `height` for command `panel_resize`: invalid type: string \"tall\", expected f64");
}

TEST_F(PanelCommandsTest, HideAndOpenMainWithAndWithoutAView) {
  testing::EventReader events(client.port(), commands.key());
  ASSERT_TRUE(fixture.shell.show_window("panel"));
  EXPECT_EQ(call("panel_hide"), nullptr);
  EXPECT_FALSE(fixture.shell.window_visible("panel"));

  ASSERT_TRUE(fixture.shell.show_window("panel"));
  ASSERT_TRUE(fixture.shell.hide_window("main"));
  EXPECT_EQ(call("panel_open_main"), nullptr);
  EXPECT_FALSE(fixture.shell.window_visible("panel"));
  EXPECT_TRUE(fixture.shell.window_visible("main"));

  EXPECT_EQ(call("panel_open_main", R"({"view":"history"})"), nullptr);
  EXPECT_TRUE(events.wait_for(R"({"event":"quorvel://navigate","payload":"history"})"));
  EXPECT_EQ(events.received().find("quorvel://navigate"), events.received().rfind("quorvel://navigate"));
}

}  // namespace
}  // namespace quorvel
