// Autostart: whether Quorvel starts when the user logs in. LinuxAutostart keeps the desktop
// entry $XDG_CONFIG_HOME/autostart/com.quorvel.app.desktop, which starts the executable with
// --hidden; "on" means the entry exists and is not marked Hidden=true. Tests use FakeAutostart
// (tests/support). Callers serialise their own use (start-up and commands on the main thread).
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/result.h"

namespace quorvel {

class Autostart {
 public:
  virtual ~Autostart() = default;
  virtual Result<bool> is_enabled() = 0;
  virtual Status enable() = 0;
  virtual Status disable() = 0;
};

class LinuxAutostart final : public Autostart {
 public:
  LinuxAutostart(std::filesystem::path entry_path, std::filesystem::path executable);

  Result<bool> is_enabled() override;
  Status enable() override;
  Status disable() override;

 private:
  std::filesystem::path entry_path_;
  std::filesystem::path executable_;
};

// $XDG_CONFIG_HOME/autostart/com.quorvel.app.desktop, or home/.config/… when the variable is
// unset, empty or relative.
std::filesystem::path autostart_entry_path(const std::filesystem::path& home);

// The Exec= value for an argument list: each argument quoted when it needs it, by the Desktop
// Entry rules, and the whole written as a desktop-entry string.
std::string desktop_exec_value(const std::vector<std::string>& argv);

}  // namespace quorvel
