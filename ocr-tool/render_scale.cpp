#include "render_scale.h"

#include <algorithm>

namespace quorvel_ocr {
namespace {

constexpr double kLongestSide = 2600;

}  // namespace

double render_scale(double width, double height) {
  const double longest = std::max(width, height);
  if (longest <= 1) return 3;
  return std::min(kLongestSide / longest, 3.0);
}

double image_scale(int width, int height) {
  const int longest = std::max(width, height);
  return longest <= kLongestSide ? 1.0 : kLongestSide / longest;
}

}  // namespace quorvel_ocr
