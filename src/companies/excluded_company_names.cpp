// The stock-photo sites, one a line, and the excluded names built from them and the brands.
#include "companies/excluded_company_names.h"

#include <array>

#include "entities/parties/known_brands.h"
#include "util/text/compact_name_key.h"

namespace quorvel {
namespace {

constexpr std::array<std::string_view, 13> kStockPhotoSites = {
    "unsplash",
    "pexels",
    "pixabay",
    "shutterstock",
    "freepik",
    "istock",
    "adobestock",
    "vecteezy",
    "pngtree",
    "depositphotos",
    "dreamstime",
    "rawpixel",
    "envato",
};

}  // namespace

std::span<const std::string_view> stock_photo_sites() { return kStockPhotoSites; }

KeySet build_excluded_company_names() {
  KeySet names;
  for (const KnownBrand& brand : known_brands()) names.insert(compact_name_key(brand.display));
  for (std::string_view site : kStockPhotoSites) names.emplace(site);
  return names;
}

}  // namespace quorvel
