// StatusNotifierItem: the tray icon on desktops that follow the StatusNotifierItem protocol
// (KDE, most panels, GNOME with its AppIndicator extension). One session-bus connection exports
// the item (/StatusNotifierItem) and its menu (/MenuBar, com.canonical.dbusmenu), and registers
// with org.kde.StatusNotifierWatcher, again whenever a watcher appears. A left click (Activate)
// comes as a left-button release at the point the host gives; "clicked" on a menu entry gives
// its item id. Lives on the desktop shell's main thread: every method and handler runs there.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/desktop/dbus_menu_entries.h"
#include "platform/result.h"
#include "platform/shell.h"

struct sd_bus;
typedef struct _GSource GSource;

namespace quorvel {

class StatusNotifierItem {
 public:
  struct Handlers {
    std::function<void(const std::string& item_id)> on_menu_choice;
    std::function<void(const TrayIconEvent& event)> on_icon_event;
    std::function<void(const std::string& line)> log;
  };

  StatusNotifierItem(std::string tooltip, TrayMenu menu, Handlers handlers);
  ~StatusNotifierItem();
  StatusNotifierItem(const StatusNotifierItem&) = delete;
  StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

  // Connects to the session bus, exports the item and its menu and asks a watcher to show it.
  Status start();
  void set_menu(const TrayMenu& menu);
  void set_tooltip(std::string tooltip);
  // The text beside the icon (XAyatanaLabel).
  void set_title(std::string title);

 private:
  friend struct ItemCallbacks;

  void register_with_watcher();
  void emit(const char* path, const char* interface, const char* member);
  void run_deferred();

  std::string tooltip_;
  std::string title_;
  std::vector<DbusMenuEntry> entries_;
  unsigned revision_ = 1;
  Handlers handlers_;
  std::string service_name_;
  bool told_no_watcher_ = false;
  sd_bus* bus_ = nullptr;
  GSource* source_ = nullptr;
  std::vector<std::function<void()>> deferred_;
};

}  // namespace quorvel
