// Screen sizes of desktops, laptops, phones and tablets, one size a line, and the lookup in them.
#include "util/screen_sizes.h"

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

// Larger side first.
struct ScreenSize {
  uint32_t larger;
  uint32_t smaller;
};

// Each row has to keep its larger side first, or is_screen_size can never match it; the order of
// the rows does not matter. The count has to follow the rows: too many rows do not compile, while
// too few leave {0, 0} entries that a 0 by 0 picture would match.
constexpr std::array<ScreenSize, 60> kScreenSizes = {{
    {640, 480},
    {800, 600},
    {1024, 768},
    {1152, 864},
    {1280, 1024},
    {1400, 1050},
    {1600, 1200},
    {1280, 720},
    {1280, 800},
    {1366, 768},
    {1440, 900},
    {1536, 864},
    {1600, 900},
    {1680, 1050},
    {1920, 1080},
    {1920, 1200},
    {2048, 1152},
    {2560, 1440},
    {2560, 1600},
    {2560, 1664},
    {2880, 1800},
    {2880, 1864},
    {2940, 1912},
    {3024, 1964},
    {3420, 2224},
    {3456, 2234},
    {3840, 2160},
    {5120, 2880},
    {6016, 3384},
    {2560, 1080},
    {3440, 1440},
    {3840, 1600},
    {5120, 1440},
    {5120, 2160},
    {3072, 1920},
    {3200, 1800},
    {3840, 2400},
    {4096, 2304},
    {4480, 2520},
    {7680, 4320},
    {2048, 1536},
    {1334, 750},
    {1792, 828},
    {2340, 1080},
    {2400, 1080},
    {2436, 1125},
    {2532, 1170},
    {2556, 1179},
    {2622, 1206},
    {2688, 1242},
    {2778, 1284},
    {2796, 1290},
    {2868, 1320},
    {1600, 720},
    {2732, 2048},
    {2388, 1668},
    {2360, 1640},
    {2266, 1488},
    {2224, 1668},
    {2160, 1620},
}};

}  // namespace

// Puts the larger side first as the table does, so 1080 by 1920 finds {1920, 1080}. Both sides
// have to equal those of one row: 1920 by 1079 finds nothing.
bool is_screen_size(uint32_t width, uint32_t height) {
  const uint32_t larger = std::max(width, height);
  const uint32_t smaller = std::min(width, height);
  return std::ranges::any_of(kScreenSizes,
                             [&](const ScreenSize& s) { return s.larger == larger && s.smaller == smaller; });
}

}  // namespace quorvel
