// The program on a desktop: under Xvfb and a private session bus (CTest's desktop_shell test sets
// QUORVEL_DESKTOP_SESSION), with a fake tray host that appears after the program started. The main
// window maps and shows the page; the host reads the icon's tooltip, label and menu; a left click
// opens the panel where the placement rules put it; the menu's "Open Quorvel" brings the main
// window back after closing hid it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <regex>
#include <thread>

#include "e2e/quorvel_process.h"
#include "e2e/window_manager_close.h"
#include "platform/bounded_child.h"
#include "service/panel_placement.h"
#include "support/fake_status_notifier_watcher.h"

namespace quorvel::testing {
namespace {

using namespace std::chrono_literals;

struct XWindow {
  std::string id;
  int width = 0, height = 0, x = 0, y = 0;
};

std::string run_tool(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& extra_env = {}) {
  return run_program(program, args, kPatience, 1 << 20, extra_env).output;
}

// The top-level windows titled "Quorvel", as `xwininfo -tree` lists them.
std::vector<XWindow> quorvel_windows() {
  static const std::regex kLine(R"re((0x[0-9a-f]+) "Quorvel": .*?(\d+)x(\d+)\+-?\d+\+-?\d+ +\+(-?\d+)\+(-?\d+))re");
  std::vector<XWindow> windows;
  const std::string tree = run_tool("/usr/bin/xwininfo", {"-root", "-tree"});
  for (auto line = std::sregex_iterator(tree.begin(), tree.end(), kLine); line != std::sregex_iterator(); ++line) {
    const auto& m = *line;
    windows.push_back({m[1], std::stoi(m[2]), std::stoi(m[3]), std::stoi(m[4]), std::stoi(m[5])});
  }
  return windows;
}

bool viewable(const std::string& id) {
  return run_tool("/usr/bin/xwininfo", {"-id", id}).find("Map State: IsViewable") != std::string::npos;
}

// The first window of ours that `wanted` accepts, looked for until `limit` has passed.
template <typename Wanted>
std::optional<XWindow> wait_for(Wanted wanted, std::chrono::seconds limit = kPatience) {
  const auto give_up = std::chrono::steady_clock::now() + limit;
  while (std::chrono::steady_clock::now() < give_up) {
    for (const XWindow& window : quorvel_windows()) {
      if (wanted(window)) return window;
    }
    std::this_thread::sleep_for(100ms);
  }
  return std::nullopt;
}

// The window that is the panel (380 pixels wide) or not, once it is mapped (or unmapped).
std::optional<XWindow> wait_for_window(bool panel, bool mapped) {
  return wait_for([&](const XWindow& window) { return (window.width == 380) == panel && viewable(window.id) == mapped; });
}

// The words on the window, read back from a screenshot by text recognition.
std::string words_on(const std::string& id, const std::filesystem::path& folder) {
  const auto shot = folder / ("window-" + id + ".png");
  run_tool("/usr/bin/import", {"-window", id, shot.string()});
  // One engine thread: on a busy machine its threads would wait on one another for minutes.
  return run_tool("/usr/bin/tesseract", {shot.string(), "stdout"}, {"OMP_THREAD_LIMIT=1"});
}

// With QUORVEL_SCREENS set, the whole screen is kept there for a person to look at.
void keep_screen(const std::string& name) {
  if (const char* folder = std::getenv("QUORVEL_SCREENS")) {
    run_tool("/usr/bin/import", {"-window", "root", (std::filesystem::path(folder) / (name + ".png")).string()});
  }
}

Monitor whole_screen() {
  const std::string root = run_tool("/usr/bin/xwininfo", {"-root"});
  std::smatch width, height;
  std::regex_search(root, width, std::regex(R"(Width: (\d+))"));
  std::regex_search(root, height, std::regex(R"(Height: (\d+))"));
  return Monitor{1, 0, 0, std::stod(width[1]), std::stod(height[1])};
}

TEST(DesktopShell, WindowsTrayIconAndPanelOnAnXDisplay) {
  if (!std::getenv("QUORVEL_DESKTOP_SESSION")) GTEST_SKIP() << "runs only under Xvfb and dbus-run-session";
  Sandbox sandbox;
  for (const char* name : {"DISPLAY", "XAUTHORITY", "DBUS_SESSION_BUS_ADDRESS"}) sandbox.pass_on(name);
  QuorvelProcess quorvel(sandbox, {});

  // No tray host yet: one log line; the icon registers once a host appears.
  EXPECT_TRUE(sandbox.log_contains("tray: the desktop shows no tray icons")) << quorvel.error_output();
  FakeStatusNotifierWatcher watcher;
  ASSERT_TRUE(watcher.start());
  ASSERT_TRUE(watcher.wait_for_item(kPatience)) << quorvel.error_output();

  // The icon as a tray host reads it.
  const auto is_menu = watcher.item_is_menu();
  const auto tooltip = watcher.tooltip();
  const auto label = watcher.text_property("XAyatanaLabel");
  const auto icon = watcher.icon_size();
  ASSERT_TRUE(is_menu && tooltip && label && icon);
  EXPECT_FALSE(*is_menu);  // a left click comes to us
  EXPECT_TRUE(tooltip->starts_with("Quorvel")) << *tooltip;
  EXPECT_EQ(*label, "");  // nothing to review yet
  EXPECT_EQ(*icon, (std::vector<int>{44, 44, 44 * 44 * 4}));
  const auto layout = watcher.menu_layout();
  ASSERT_TRUE(layout) << layout.error().message;

  // The main window maps and shows the page, not an error.
  const auto main = wait_for_window(false, true);
  ASSERT_TRUE(main) << quorvel.error_output();
  // Each look takes a screenshot and reads it, which a loaded machine makes slow: one deadline
  // for all of them.
  std::string words;
  const auto give_up = std::chrono::steady_clock::now() + kPatience;
  while (words.find("Quorvel") == std::string::npos && std::chrono::steady_clock::now() < give_up) {
    std::this_thread::sleep_for(500ms);
    words = words_on(main->id, sandbox.home());
  }
  EXPECT_NE(words.find("Quorvel"), std::string::npos) << "the main window showed no page within 60 s; it read: "
                                                       << words;
  keep_screen("main-window");

  // Closing it only hides it.
  ASSERT_TRUE(ask_window_to_close(main->id));
  EXPECT_TRUE(wait_for_window(false, false));
  EXPECT_TRUE(quorvel.running());

  // A left click on the icon maps the panel under the point the host gave.
  ASSERT_TRUE(watcher.activate(1000, 0));
  ASSERT_TRUE(wait_for_window(true, true)) << "the panel did not map within a minute";
  // It is placed once mapped; a loaded machine may show it mapped at its first place for a moment.
  const PanelPosition expected = panel_position(TrayRect{1000, 0, 0, 0}, 420, whole_screen());
  const auto panel = wait_for(
      [&](const XWindow& window) { return window.width == 380 && window.x == expected.x && window.y == expected.y; });
  EXPECT_TRUE(panel) << "the panel was not placed at " << expected.x << "," << expected.y << " within a minute";
  if (std::getenv("QUORVEL_SCREENS")) std::this_thread::sleep_for(2s);  // the panel's page draws for the picture
  keep_screen("panel");

  // "Open Quorvel" in the tray menu shows the main window again.
  const auto open = std::find_if(layout->begin(), layout->end(),
                                 [](const MenuLayoutEntry& entry) { return entry.label == "Open Quorvel"; });
  ASSERT_NE(open, layout->end());
  ASSERT_TRUE(watcher.click_menu_entry(open->id));
  EXPECT_TRUE(wait_for_window(false, true));
  keep_screen("main-and-panel");
}

}  // namespace
}  // namespace quorvel::testing
