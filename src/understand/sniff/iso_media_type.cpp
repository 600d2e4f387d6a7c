#include <algorithm>
#include <array>
#include <vector>

#include "understand/sniff/byte_reads.h"
#include "understand/sniff/container_types.h"
#include "understand/sniff/find_bytes.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

// Named brands say what the file is. The general HEIF brands say "some still image"; the general
// mp4 brands carry video and sound alike, so the tracks decide.
enum class BrandFamily { Named, HeifImage, IsoMovie };

struct Brand {
  std::string_view code;
  std::string_view extension;
  BrandFamily family;
};

constexpr std::array kBrands = {
    Brand{"heic", "heic", BrandFamily::Named},
    Brand{"heix", "heic", BrandFamily::Named},
    Brand{"heim", "heic", BrandFamily::Named},
    Brand{"heis", "heic", BrandFamily::Named},
    Brand{"hevc", "heic", BrandFamily::Named},
    Brand{"hevx", "heic", BrandFamily::Named},
    Brand{"avif", "avif", BrandFamily::Named},
    Brand{"avis", "avif", BrandFamily::Named},
    Brand{"M4A ", "m4a", BrandFamily::Named},
    Brand{"M4B ", "m4a", BrandFamily::Named},
    Brand{"M4P ", "m4a", BrandFamily::Named},
    Brand{"M4V ", "m4v", BrandFamily::Named},
    Brand{"M4VH", "m4v", BrandFamily::Named},
    Brand{"M4VP", "m4v", BrandFamily::Named},
    Brand{"qt  ", "mov", BrandFamily::Named},
    Brand{"mif1", "heif", BrandFamily::HeifImage},
    Brand{"msf1", "heif", BrandFamily::HeifImage},
    Brand{"isom", "mp4", BrandFamily::IsoMovie},
    Brand{"iso2", "mp4", BrandFamily::IsoMovie},
    Brand{"iso3", "mp4", BrandFamily::IsoMovie},
    Brand{"iso4", "mp4", BrandFamily::IsoMovie},
    Brand{"iso5", "mp4", BrandFamily::IsoMovie},
    Brand{"iso6", "mp4", BrandFamily::IsoMovie},
    Brand{"mp41", "mp4", BrandFamily::IsoMovie},
    Brand{"mp42", "mp4", BrandFamily::IsoMovie},
    Brand{"mp71", "mp4", BrandFamily::IsoMovie},
    Brand{"avc1", "mp4", BrandFamily::IsoMovie},
    Brand{"dash", "mp4", BrandFamily::IsoMovie},
    Brand{"mmp4", "mp4", BrandFamily::IsoMovie},
    Brand{"MSNV", "mp4", BrandFamily::IsoMovie},
    Brand{"f4v ", "mp4", BrandFamily::IsoMovie},
};

constexpr size_t kMajorBrandAt = 8;
constexpr size_t kCompatibleBrandsAt = 16;

// The major brand, then the compatible brands the ftyp box lists.
std::vector<std::string_view> listed_brands(std::string_view bytes) {
  std::vector<std::string_view> brands;
  if (const auto major = bytes_at(bytes, kMajorBrandAt, 4)) brands.push_back(*major);
  const size_t box_end = std::min<uint64_t>(read_u32(bytes, 0, ByteOrder::Big).value_or(0), bytes.size());
  for (size_t at = kCompatibleBrandsAt; at + 4 <= box_end; at += 4) brands.push_back(bytes.substr(at, 4));
  return brands;
}

const Brand* first_brand_of(const std::vector<std::string_view>& codes, BrandFamily family) {
  for (std::string_view code : codes) {
    for (const Brand& brand : kBrands) {
      if (brand.code == code && brand.family == family) return &brand;
    }
  }
  return nullptr;
}

// Whether some handler box in the bytes declares a track of this handler type ("vide", "soun").
bool has_track_handler(std::string_view bytes, std::string_view handler) {
  constexpr size_t kHandlerTypeAfterTag = 12;  // version and flags, pre-defined, then the type
  for (size_t from = 0;;) {
    const auto found = find_bytes(bytes.substr(from), "hdlr"sv);
    if (!found) return false;
    const size_t tag_at = from + *found;
    if (has_bytes_at(bytes, tag_at + kHandlerTypeAfterTag, handler)) return true;
    from = tag_at + 4;
  }
}

}  // namespace

std::optional<std::string_view> iso_media_extension(std::string_view bytes) {
  const auto codes = listed_brands(bytes);
  if (const Brand* named = first_brand_of(codes, BrandFamily::Named)) return named->extension;
  if (first_brand_of(codes, BrandFamily::HeifImage)) return "heif";
  if (!first_brand_of(codes, BrandFamily::IsoMovie)) return std::nullopt;
  // An audio-only .m4a of a general brand must not become a video, so without a visible track
  // (the movie header often sits at the end of the file) nothing is named.
  if (has_track_handler(bytes, "vide"sv)) return "mp4";
  if (has_track_handler(bytes, "soun"sv)) return "m4a";
  return std::nullopt;
}

}  // namespace quorvel
