/*
 * Computes both scales from the longer side alone, after first letting through at full size the
 * images that may be screenshots.
 */
#include "render_scale.h"

#include <algorithm>
#include <cstdint>

#include "util/screen_sizes.h"

namespace quorvel_ocr {
namespace {

constexpr double kLongestSide = 2600;
constexpr int kScreenLongerSide = 7680;
constexpr int kScreenShorterSide = 4320;

bool fits_a_screen(int width, int height) {
  // Longer side is held against longer side, so 4320 x 7680 passes just as 7680 x 4320 does.
  return std::max(width, height) <= kScreenLongerSide && std::min(width, height) <= kScreenShorterSide;
}

bool may_be_screenshot(const ImageFacts& image) {
  return image.says_screenshot ||
         quorvel::is_screen_size(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height)) ||
         (image.coding == ImageCoding::Lossless && fits_a_screen(image.width, image.height));
}

}  // namespace

double render_scale(double width, double height) {
  const double longest = std::max(width, height);
  // Keeps a zero side out of the division; longest sides up to about 866 end at 3 anyway.
  if (longest <= 1) return 3;
  return std::min(kLongestSide / longest, 3.0);
}

double image_scale(const ImageFacts& image) {
  if (may_be_screenshot(image)) return 1.0;
  const int longest = std::max(image.width, image.height);
  return longest <= kLongestSide ? 1.0 : kLongestSide / longest;
}

}  // namespace quorvel_ocr
