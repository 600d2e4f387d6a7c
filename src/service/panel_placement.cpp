/*
 * Works out the panel's top-left pixel from the icon's centre, the panel's height and the
 * monitor's work area. Sizes in points are multiplied by the monitor's scale first, so the
 * arithmetic after that is in physical pixels. The side of the work area on which the icon's
 * centre lies picks the branch, and rounding comes last, so no error builds up on the way.
 */
#include "service/panel_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace quorvel {
namespace {

double clamped(double value, double low, double high) { return std::min(std::max(value, low), high); }

}  // namespace

std::int32_t rounded_to_i32(double value) {
  if (std::isnan(value)) return 0;
  const double whole = std::round(value);
  // Casting a double beyond the 32-bit range is undefined behaviour, so the limits are tested
  // before the cast; infinities end here too.
  if (whole >= double(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
  if (whole <= double(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
  return static_cast<std::int32_t>(whole);
}

PanelPosition panel_position(const std::optional<TrayRect>& icon, double panel_height, const Monitor& monitor) {
  const double s = monitor.scale;
  const double wx = monitor.x, wy = monitor.y, ww = monitor.width, wh = monitor.height;
  const double W = kPanelWidthPoints * s, M = kPanelMarginPoints * s, H = panel_height * s;
  // The upper bound is never below the lower one, so a work area too narrow for the panel yields
  // the left margin: at scale 1 and width 300, 300 - 380 - 6 = -86 is raised to 6.
  const double x_lo = wx + M, x_hi = std::max(wx + ww - W - M, x_lo);
  const double y_lo = wy + M, y_hi = std::max(wy + wh - H - M, y_lo);

  double x = 0, y = 0;
  if (!icon) {
    x = wx + ww - W - M;
    y = wy + M;
  } else {
    const double cx = icon->x + icon->width / 2, cy = icon->y + icon->height / 2;
    if (cy <= wy) {  // a bar above the work area, as at the top of most desktops
      x = clamped(cx - W / 2, x_lo, x_hi);
      y = wy + M;
    } else if (cy >= wy + wh) {
      x = clamped(cx - W / 2, x_lo, x_hi);
      y = wy + wh - H - M;
    } else if (cx >= wx + ww) {
      x = wx + ww - W - M;
      y = clamped(cy - H / 2, y_lo, y_hi);
    } else if (cx <= wx) {
      x = wx + M;
      y = clamped(cy - H / 2, y_lo, y_hi);
    } else {
      x = clamped(cx - W / 2, x_lo, x_hi);
      const double below = icon->y + icon->height + M, above = icon->y - H - M;
      y = clamped(cy < wy + wh / 2 ? below : above, y_lo, y_hi);
    }
  }
  return {rounded_to_i32(x), rounded_to_i32(y)};
}

}  // namespace quorvel
