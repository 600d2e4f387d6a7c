#include "render_scale.h"

#include <algorithm>
#include <cstdint>

#include "understand/classify/keyword_tables.h"

namespace quorvel_ocr {
namespace {

constexpr double kLongestSide = 2600;
constexpr int kScreenLongerSide = 7680;
constexpr int kScreenShorterSide = 4320;

bool fits_a_screen(int width, int height) {
  return std::max(width, height) <= kScreenLongerSide && std::min(width, height) <= kScreenShorterSide;
}

bool is_screen_size(int width, int height) {
  const auto larger = static_cast<uint32_t>(std::max(width, height));
  const auto smaller = static_cast<uint32_t>(std::min(width, height));
  return std::ranges::any_of(quorvel::screen_sizes(),
                             [&](const quorvel::ScreenSize& s) { return s.larger == larger && s.smaller == smaller; });
}

bool may_be_screenshot(const ImageFacts& image) {
  return image.says_screenshot || is_screen_size(image.width, image.height) ||
         (image.coding == ImageCoding::Lossless && fits_a_screen(image.width, image.height));
}

}  // namespace

double render_scale(double width, double height) {
  const double longest = std::max(width, height);
  if (longest <= 1) return 3;
  return std::min(kLongestSide / longest, 3.0);
}

double image_scale(const ImageFacts& image) {
  if (may_be_screenshot(image)) return 1.0;
  const int longest = std::max(image.width, image.height);
  return longest <= kLongestSide ? 1.0 : kLongestSide / longest;
}

}  // namespace quorvel_ocr
