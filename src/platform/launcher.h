// Launcher: opening and revealing items with the desktop's own programs. LinuxLauncher opens with
// xdg-open and reveals through the file manager's D-Bus interface
// (org.freedesktop.FileManager1.ShowItems), falling back to opening the item's folder. Nothing is
// waited for. Tests use FakeLauncher (tests/support). Safe from any thread.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

class Launcher {
 public:
  virtual ~Launcher() = default;
  // Opens the file or folder with its default application.
  virtual Status open_path(const std::string& path) = 0;
  // Opens a web address in the default browser.
  virtual Status open_url(const std::string& url) = 0;
  // Shows the item selected in a file-manager window; a path that no longer exists shows its
  // parent folder instead.
  virtual Status reveal_path(const std::string& path) = 0;
};

class LinuxLauncher final : public Launcher {
 public:
  using Spawn = std::function<Status(const std::vector<std::string>& argv)>;
  using ShowItems = std::function<Status(const std::string& file_uri)>;

  // The real programs: spawn_detached and the session bus.
  LinuxLauncher();
  // For tests: what starts programs and what asks the file manager.
  LinuxLauncher(Spawn spawn, ShowItems show_items);

  Status open_path(const std::string& path) override;
  Status open_url(const std::string& url) override;
  Status reveal_path(const std::string& path) override;

 private:
  Spawn spawn_;
  ShowItems show_items_;
};

// "file://" followed by the absolute path, with every byte outside A-Z a-z 0-9 - . _ ~ / percent-encoded.
std::string file_uri(const std::string& absolute_path);

// Asks the session's file manager to show the item (D-Bus ShowItems); waits at most a few seconds.
Status show_items_over_dbus(const std::string& file_uri);

}  // namespace quorvel
