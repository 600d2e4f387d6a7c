// The menu-bar panel's native side: PanelState remembers the tray icon's rectangle, when the
// panel last hid on losing the focus, its height and whether the pointer is over the icon; the
// handlers toggle the panel on a left click, hide it on blur and place it under the icon.
// Handlers run on the shell's main thread; each lock of PanelState is held only to copy a value
// in or out, never around a window operation, and never with the settings or database lock.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>

#include "app/app_handle.h"
#include "app/services.h"
#include "service/panel_placement.h"

namespace quorvel {

class PanelState {
 public:
  // The panel's height in points, under its lock for as long as the object lives.
  class HeightAccess {
   public:
    explicit HeightAccess(PanelState& state) : lock_(state.height_mutex_), height_(state.panel_height_) {}
    double& height() { return height_; }

   private:
    std::unique_lock<std::mutex> lock_;
    double& height_;
  };

  std::optional<TrayRect> tray_rect() const;
  void set_tray_rect(TrayRect rect);
  // Uptime in milliseconds of the last hide on blur.
  std::optional<std::int64_t> last_hidden() const;
  void set_last_hidden(std::int64_t uptime_ms);
  HeightAccess lock_panel_state() { return HeightAccess(*this); }

  std::atomic<bool> pointer_over_icon{false};

 private:
  mutable std::mutex rect_mutex_;
  std::optional<TrayRect> tray_rect_;
  mutable std::mutex hidden_mutex_;
  std::optional<std::int64_t> last_hidden_;
  std::mutex height_mutex_;
  double panel_height_ = 420;
};

// A click that hid the panel through its blur within this time does not open it again.
inline constexpr std::int64_t kReopenGuardMs = 400;

// Every event of the tray icon: remembers the rectangle and the hover, toggles on a left release.
void handle_tray_icon_event(AppHandle& app, PanelState& panel, const TrayIconEvent& event);
// Window events of "panel": hides it when it lost the focus and the pointer is not on the icon.
void hide_panel_on_blur(AppHandle& app, PanelState& panel, WindowEvent event);
// Moves "panel" under the remembered icon rectangle; failures are ignored.
void place_panel_under_tray(AppHandle& app, PanelState& panel);

// Fills the tray icon's and the panel window's hooks of `services` with the handlers above over
// `panel`.
void fill_panel_services(Services& services, PanelState& panel);

}  // namespace quorvel
