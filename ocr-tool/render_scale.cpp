#include "render_scale.h"

#include <algorithm>

namespace quorvel_ocr {

double render_scale(double width, double height) {
  const double longest = std::max(width, height);
  if (longest <= 1) return 3;
  return std::min(2600 / longest, 3.0);
}

}  // namespace quorvel_ocr
