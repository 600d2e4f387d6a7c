// The panel commands through the bridge: hiding, resizing within its bounds, and leaving for the
// main window with or without a view.
#include <gtest/gtest.h>

#include "app/services.h"
#include "commands/commands_test_fixture.h"

namespace quorvel {
namespace {

using PanelCommandsTest = testing::CommandsTest;

TEST_F(PanelCommandsTest, ResizeKeepsTheHeightWithinBoundsAndPlacesThePanelAgain) {
  std::vector<double> stored;
  int placed = 0;
  Services recording;
  recording.store_panel_height = [&](double height) { stored.push_back(height); };
  recording.place_panel_under_tray = [&](AppHandle&) { ++placed; };
  set_services(std::move(recording));

  const struct {
    const char* args;
    double height;
  } cases[] = {{R"({"height":100})", 160}, {R"({"height":900})", 640}, {R"({"height":420})", 420}, {R"({"height":333.5})", 333.5}};
  for (const auto& c : cases) {
    EXPECT_EQ(call("panel_resize", c.args), nullptr);
    EXPECT_EQ(stored.back(), c.height) << c.args;
    EXPECT_EQ(fixture.shell.window_size("panel"), (std::pair<double, double>{380, c.height})) << c.args;
  }
  EXPECT_EQ(placed, 4);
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
