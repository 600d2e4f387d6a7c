// Where the menu-bar panel goes: under the tray icon, inside the work area of the monitor that
// holds the icon. A pure function of the icon's rectangle, the panel's height and the monitor,
// used by place_panel_under_tray (panel_state.h). No locks, no shell.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/shell.h"

namespace quorvel {

// The tray icon's rectangle in physical pixels, y growing downward.
struct TrayRect {
  double x = 0, y = 0, width = 0, height = 0;
};

struct PanelPosition {
  std::int32_t x = 0;
  std::int32_t y = 0;
  bool operator==(const PanelPosition&) const = default;
};

// The panel's width and its margin to the work area's edges and the icon, in logical points.
inline constexpr double kPanelWidthPoints = 380;
inline constexpr double kPanelMarginPoints = 6;

// The panel's top-left corner (physical pixels) for a panel `panel_height` points tall.
PanelPosition panel_position(const std::optional<TrayRect>& icon, double panel_height, const Monitor& monitor);

// The nearest whole number, halves away from zero, saturated to 32 bits; NaN gives 0.
std::int32_t rounded_to_i32(double value);

}  // namespace quorvel
