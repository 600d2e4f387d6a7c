// The panel's place under the tray icon: each row of the placement rules, the edges of the work
// area, and the rounding to whole pixels.
#include "service/panel_placement.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace quorvel {
namespace {

const Monitor kRetina{2, 0, 50, 3024, 1800};  // scale 2, a menu bar of 50 pixels at the top
const Monitor kPlain{1, 0, 0, 1920, 1080};

TEST(PanelPlacementTest, FollowsTheIconWithinTheWorkArea) {
  const struct {
    const char* situation;
    std::optional<TrayRect> icon;
    double height;
    Monitor monitor;
    PanelPosition expected;
  } cases[] = {
      {"icon in the bar above the work area", TrayRect{2400, 0, 44, 48}, 420, kRetina, {2042, 62}},
      {"no icon seen yet: top right", std::nullopt, 420, kRetina, {2252, 62}},
      // The panel's right edge stays 6 points inside: 2252 + 760 = 3024 - 12.
      {"icon at the right edge", TrayRect{2990, 0, 44, 48}, 420, kRetina, {2252, 62}},
      {"icon at the left edge", TrayRect{10, 0, 44, 48}, 420, kRetina, {12, 62}},
      {"icon below the work area", TrayRect{1800, 1050, 24, 24}, 420, Monitor{1, 0, 0, 1920, 1040}, {1534, 614}},
      {"icon right of the work area", TrayRect{1870, 500, 40, 40}, 420, Monitor{1, 0, 0, 1860, 1080}, {1474, 310}},
      {"icon left of the work area", TrayRect{10, 500, 40, 40}, 420, Monitor{1, 60, 0, 1860, 1080}, {66, 310}},
      {"icon inside, upper half: below it", TrayRect{900, 100, 24, 24}, 420, kPlain, {722, 130}},
      // Bottom edge 1188 + 600 = 1800 - 12: six points above the icon's top.
      {"icon inside, lower half: above it", TrayRect{1800, 1800, 48, 48}, 300, Monitor{2, 0, 0, 3840, 2160}, {1444, 1188}},
      {"icon inside, clamped to the top", TrayRect{900, 30, 24, 24}, 640, Monitor{1, 0, 0, 1920, 600}, {722, 6}},
      // 1000 - 475 - 7.5 = 517.5 and 7.5 round away from zero.
      {"fractional scale", std::nullopt, 420, Monitor{1.25, 0, 0, 1000, 1000}, {518, 8}},
      {"work area narrower than the panel", TrayRect{100, 0, 20, 20}, 420, Monitor{1, 0, 20, 300, 900}, {6, 26}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(panel_position(c.icon, c.height, c.monitor), c.expected) << c.situation;
  }
}

TEST(PanelPlacementTest, RoundsHalvesAwayFromZeroAndSaturates) {
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  constexpr auto kMin = std::numeric_limits<std::int32_t>::min();
  const struct {
    double value;
    std::int32_t expected;
  } cases[] = {{2.5, 3},       {-2.5, -3},     {2.4999, 2},  {-0.4, 0},
               {std::nan(""), 0}, {1e12, kMax}, {-1e12, kMin}, {std::numeric_limits<double>::infinity(), kMax},
               {2147483647.4, kMax}, {-2147483648.0, kMin}};
  for (const auto& c : cases) EXPECT_EQ(rounded_to_i32(c.value), c.expected) << c.value;
}

}  // namespace
}  // namespace quorvel
