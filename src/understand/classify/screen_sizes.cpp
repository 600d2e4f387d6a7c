// Screen sizes of desktops, laptops, phones and tablets, one size a line.
#include <array>

#include "understand/classify/keyword_tables.h"

namespace quorvel {
namespace {

// Each row holds the larger side first, so a portrait phone screen is listed as if turned on its
// side. The array length is fixed at 41 and has to change together with the rows: too many rows do
// not compile, while missing ones become 0 by 0 entries.
constexpr std::array<ScreenSize, 41> kScreenSizes = {{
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

// The span views static storage and stays valid for the whole run.
std::span<const ScreenSize> screen_sizes() { return kScreenSizes; }

}  // namespace quorvel
