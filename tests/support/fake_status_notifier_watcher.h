// FakeStatusNotifierWatcher: a small org.kde.StatusNotifierWatcher on the session bus, for tests
// that run under dbus-run-session (never on a desktop's own bus), and a host's view of the item
// that registers with it: its properties, its menu's layout, a left click and a menu click, each
// asked over a connection of the test's own. Serves on a thread of its own; thread-safe.
#pragma once

#include <chrono>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/result.h"
#include "support/fake_bus_service.h"

struct sd_bus;

namespace quorvel::testing {

struct MenuLayoutEntry {
  int id = 0;
  int depth = 0;  // 1 for the menu's own entries, 2 inside a submenu, ...
  std::string label;
  bool separator = false;
  bool enabled = true;
};

class FakeStatusNotifierWatcher {
 public:
  FakeStatusNotifierWatcher() = default;
  FakeStatusNotifierWatcher(const FakeStatusNotifierWatcher&) = delete;
  FakeStatusNotifierWatcher& operator=(const FakeStatusNotifierWatcher&) = delete;

  // Connects, takes the watcher's name and starts serving.
  Status start();
  // The bus name of the first item that registered, waiting for one up to `limit`.
  std::optional<std::string> wait_for_item(std::chrono::milliseconds limit);

  // The item's text property (Title, XAyatanaLabel, ...), ToolTip's title, ItemIsMenu.
  Result<std::string> text_property(const std::string& name);
  Result<std::string> tooltip();
  Result<bool> item_is_menu();
  // The icon's first pixmap: width, height and the number of ARGB bytes.
  Result<std::vector<int>> icon_size();
  // The whole menu below the root, depth first.
  Result<std::vector<MenuLayoutEntry>> menu_layout();
  // Activate(x, y): the host's left click on the icon.
  Status activate(int x, int y);
  // Event(id, "clicked") on the menu.
  Status click_menu_entry(int id);

 private:
  friend struct FakeWatcherMethods;

  std::vector<std::string> items_;
  FakeBusService service_;  // last: its thread stops before the rest goes
};

}  // namespace quorvel::testing
