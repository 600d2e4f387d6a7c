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

TEST(ImageScale, ScreenshotsKeepTheirSizeOthersAreBroughtTo2600) {
  using enum ImageCoding;
  struct Case {
    int width, height;
    ImageCoding coding;
    bool says_screenshot;
    double scale;
  };
  const Case cases[] = {
      {5120, 2880, Lossless, false, 1},              // a 5K screenshot: its small text must stay
      {3840, 2160, Lossless, false, 1},              // 4K
      {7680, 4320, Lossless, false, 1},              // the largest screen
      {1290, 2796, Lossless, false, 1},              // a phone's screenshot, upright
      {2480, 3508, Lossless, false, 1},              // an A4 page scanned at 300 dpi
      {4320, 7680, Lossless, false, 1},              // an 8K screen turned upright
      {7681, 4320, Lossless, false, 2600.0 / 7681},  // wider than any screen
      {4960, 7016, Lossless, false, 2600.0 / 7016},  // A4 at 600 dpi: taller and wider than an upright screen
      // A screen's exact size is a screenshot in any coding, either way round.
      {5120, 2880, Lossy, false, 1},
      {6016, 3384, Lossy, false, 1},
      {3840, 2160, Lossy, false, 1},
      {2160, 3840, Lossy, false, 1},
      {3440, 1440, Lossy, false, 1},
      {2796, 1290, Lossy, false, 1},
      // Named or marked as a screenshot: its own size, whatever its size or coding.
      {5000, 3000, Lossy, true, 1},
      {9000, 5000, Lossless, true, 1},
      {4000, 3000, Lossy, false, 0.65},              // a camera photo
      {3000, 5200, Lossy, false, 0.5},               // portrait: the longer side counts
      {5120, 2881, Lossy, false, 2600.0 / 5120},     // a photo a pixel off a screen's size
      {2600, 1000, Lossy, false, 1},                 // no longer than 2600: never enlarged
      {800, 600, Lossy, false, 1},
      {800, 600, Lossless, false, 1},
  };
  for (const auto& c : cases) {
    EXPECT_DOUBLE_EQ(image_scale({c.width, c.height, c.coding, c.says_screenshot}), c.scale)
        << c.width << "x" << c.height << (c.coding == Lossy ? " lossy" : " lossless")
        << (c.says_screenshot ? " screenshot" : "");
  }
}

}  // namespace
}  // namespace quorvel_ocr
