#include "render_scale.h"

#include <algorithm>

namespace quorvel_ocr {
namespace {

constexpr double kLongestSide = 2600;
constexpr int kScreenLongerSide = 7680;
constexpr int kScreenShorterSide = 4320;

bool fits_a_screen(int width, int height) {
  return std::max(width, height) <= kScreenLongerSide && std::min(width, height) <= kScreenShorterSide;
}

}  // namespace

double render_scale(double width, double height) {
  const double longest = std::max(width, height);
  if (longest <= 1) return 3;
  return std::min(kLongestSide / longest, 3.0);
}

double image_scale(int width, int height, ImageCoding coding) {
  if (coding == ImageCoding::Lossless && fits_a_screen(width, height)) return 1.0;
  const int longest = std::max(width, height);
  return longest <= kLongestSide ? 1.0 : kLongestSide / longest;
}

}  // namespace quorvel_ocr
