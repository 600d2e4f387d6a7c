/*
 * Gives the orientation an image states, but answers 0 at once for TIFF and ISO media files, whose
 * own readers turn them, so they are not turned twice.
 */
#include "understand/image/exif_orientation.h"

#include "understand/image/exif_block.h"
#include "understand/image/tiff_directory.h"

namespace quorvel {
namespace {

constexpr uint16_t kOrientationTag = 274;

bool turned_by_its_reader(std::string_view bytes) {
  const bool tiff = bytes.starts_with(std::string_view("II*\0", 4)) || bytes.starts_with(std::string_view("MM\0*", 4));
  // The size test must come first, because substr(4) throws on fewer than four bytes.
  const bool iso_media = bytes.size() >= 8 && bytes.substr(4, 4) == "ftyp";
  return tiff || iso_media;
}

}  // namespace

int stated_exif_orientation(std::string_view bytes) {
  if (turned_by_its_reader(bytes)) return 0;
  const auto block = find_exif_block(bytes);
  if (!block) return 0;
  const auto tiff = TiffBlock::open(*block);
  if (!tiff) return 0;
  const uint32_t orientation = tiff->number(tiff->first_directory(), kOrientationTag).value_or(0);
  return orientation >= 1 && orientation <= 8 ? int(orientation) : 0;
}

}  // namespace quorvel
