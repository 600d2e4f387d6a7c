#include "render_scale.h"

#include <gtest/gtest.h>

namespace quorvel_ocr {
namespace {

TEST(RenderScale, LongerSideAtMost2600PixelsAndAtMostThreeTimes) {
  struct Case {
    double width, height, scale;
  };
  const Case cases[] = {
      {612, 792, 3},                // letter: 1836 x 2376
      {2000, 3000, 2600.0 / 3000},  // about 1733.3 x 2600
      {3000, 2000, 2600.0 / 3000},  // landscape: same longer side
      {1000, 800, 2.6},
      {0.5, 1, 3},                  // degenerate pages keep the largest scale
      {0, 0, 3},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(render_scale(c.width, c.height), c.scale) << c.width << "x" << c.height;
  }
}

}  // namespace
}  // namespace quorvel_ocr
