#include "imagetools/png_chunks.h"

namespace quorvel {

// Metadata chunks an optimised PNG keeps: colour, display and animation information.
const std::vector<std::string>& kept_png_chunks() {
  static const std::vector<std::string> kept{
      "cICP",
      "iCCP",
      "sRGB",
      "pHYs",
      "acTL",
      "fcTL",
      "fdAT",
  };
  return kept;
}

}  // namespace quorvel
