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

TEST(ImageScale, OnlyImagesLongerThan2600PixelsAreScaledDown) {
  EXPECT_DOUBLE_EQ(image_scale(2600, 1000), 1);
  EXPECT_DOUBLE_EQ(image_scale(800, 600), 1);
  EXPECT_DOUBLE_EQ(image_scale(4000, 3000), 0.65);
  EXPECT_DOUBLE_EQ(image_scale(3000, 5200), 0.5);  // portrait: the longer side counts
}

}  // namespace
}  // namespace quorvel_ocr
