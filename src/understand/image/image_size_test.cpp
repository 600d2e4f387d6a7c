/*
 * Checks the header reader against built files of each format, damaged structures and real
 * pictures. One table of cases serves two tests: whole files must give the listed size, and every
 * shorter prefix must give that size or none. HEIF pictures assembled from others need a builder
 * of their own, since their size can come from the item's data as well as from its property, and
 * the larger of the two wins.
 */
#include "understand/image/image_size.h"

#include <gtest/gtest.h>

#include "support/image_bytes.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using namespace std::literals;
using namespace testing;

struct SizeCase {
  const char* name;
  // Holds zero bytes, so literals put here need the s or sv suffix; a plain literal would end at
  // its first zero.
  std::string bytes;
  std::optional<PixelSize> size = std::nullopt;
};

// A row added here is also cut at every length by the prefix test, so its size must not change as
// more of the file is read.
std::vector<SizeCase> size_cases() {
  const std::string exif = jpeg_exif_segment(tiff_bytes(false, {tiff_ascii(271, "Apple")}));
  // Some rows sit on the edge of a field. Lossless WebP stores each side less one in 14 bits, so
  // 16,384 is stored as 16,383, the largest value that fits. The icon's 0 x 0 entry means 256 x
  // 256 and beats 48 x 48. The progressive JPEG writes its height, 20, before its width, 30. The
  // last argument of the HEIF rows picks the primary picture, counted from 0.
  return {
      {"png", png_bytes(640, 480), PixelSize{640, 480}},
      {"png of zero width", png_bytes(0, 480), std::nullopt},
      {"jpeg", jpeg_bytes(1920, 1080), PixelSize{1920, 1080}},
      {"jpeg with EXIF and fill bytes before the frame", jpeg_bytes(4032, 3024, exif + "\xFF\xFF"s), PixelSize{4032, 3024}},
      {"progressive jpeg", "\xFF\xD8"s + jpeg_segment(0xC2, "\x08"s + be16(20) + be16(30) + "\x01\x01\x11\x00"s),
       PixelSize{30, 20}},
      {"jpeg whose scan starts before any frame", "\xFF\xD8"s + jpeg_segment(0xDA, "\0\0\0"sv) + jpeg_segment(0xC0, "\x08\0\x10\0\x10"s),
       std::nullopt},
      {"jpeg with a zero-length segment", "\xFF\xD8\xFF\xE0\x00\x00"s + jpeg_segment(0xC0, "\x08\0\x10\0\x10"s), std::nullopt},
      {"gif", gif_bytes(3, 5), PixelSize{3, 5}},
      {"bmp", bmp_bytes(7, 9), PixelSize{7, 9}},
      {"top-down bmp", bmp_bytes(7, -9), PixelSize{7, 9}},
      {"bmp of negative width", bmp_bytes(-7, 9), std::nullopt},
      {"os/2 bmp", "BM"s + std::string(12, '\0') + le32(12) + le16(11) + le16(13) + le16(1) + le16(24), PixelSize{11, 13}},
      {"little-endian tiff", tiff_bytes(false, {tiff_short(256, 300), tiff_long(257, 70000)}), PixelSize{300, 70000}},
      {"big-endian tiff", tiff_bytes(true, {tiff_long(256, 70000), tiff_short(257, 300)}), PixelSize{70000, 300}},
      {"tiff without a height", tiff_bytes(true, {tiff_long(256, 70000)}), std::nullopt},
      {"lossy webp", webp_lossy_bytes(800, 600), PixelSize{800, 600}},
      {"lossless webp", webp_lossless_bytes(16384, 1), PixelSize{16384, 1}},
      {"extended webp", webp_extended_bytes(5000, 3000), PixelSize{5000, 3000}},
      {"icon", ico_bytes({{16, 16}, {0, 0}, {48, 48}}), PixelSize{256, 256}},
      {"icon without pictures", ico_bytes({}), std::nullopt},
      {"heic with tiles and a thumbnail", heif_bytes("heic", {{512, 512}, {4032, 3024}, {320, 240}}, 1),
       PixelSize{4032, 3024}},
      {"heic smaller than its padded tile", heif_bytes("heic", {{64, 64}, {37, 23}}, 1), PixelSize{37, 23}},
      {"avif", heif_bytes("avif", {{1200, 800}}), PixelSize{1200, 800}},
      {"heif without extents", heif_bytes("heic", {}), std::nullopt},
      {"text", "Screenshot of the build"s, std::nullopt},
  };
}

TEST(ReadImageSize, ReadsEachFormatsHeader) {
  for (const auto& c : size_cases()) EXPECT_EQ(read_image_size(c.bytes), c.size) << c.name;
}

TEST(ReadImageSize, CutHeadersGiveNothingOrTheTrueSize) {
  for (const auto& c : size_cases()) {
    // A cut icon shows the danger: after its first entry it could pass for 16 x 16, so the reader
    // wants the whole list of entries before it compares them.
    for (size_t length = 0; length < c.bytes.size(); ++length) {
      const auto size = read_image_size(std::string_view(c.bytes).substr(0, length));
      if (size) {
        EXPECT_EQ(size, c.size) << c.name << " cut at " << length;
      }
    }
  }
}

TEST(ReadImageSize, EndsOnSelfReferringStructures) {
  // An ISO box of size 1 whose 64-bit size is 0, one shorter than its header, and a box that
  // claims the rest of the file: the walk ends on each.
  EXPECT_EQ(read_image_size(ftyp_box("heic", {}) + be32(1) + "meta" + std::string(8, '\0')), std::nullopt);
  // A box header takes 8 bytes, so a stated size of 4 would move the walk back into the header it
  // has just read.
  EXPECT_EQ(read_image_size(ftyp_box("heic", {}) + be32(4) + "meta" + std::string(64, '\0')), std::nullopt);
  // Size 0 means up to the end of the file. The filler then makes a box inside state a size of
  // 0xFFFFFFFF, far more than is left.
  EXPECT_EQ(read_image_size(ftyp_box("heic", {}) + be32(0) + "meta" + std::string(64, '\xFF')), std::nullopt);
  // A TIFF whose first directory claims 65,535 entries in a few bytes.
  EXPECT_EQ(read_image_size("MM\0*\0\0\0\x08\xFF\xFF"s + std::string(40, '\0')), std::nullopt);
  // A JPEG made only of fill bytes.
  EXPECT_EQ(read_image_size("\xFF\xD8"s + std::string(100'000, '\xFF')), std::nullopt);
}

// A HEIF whose primary picture (item 1) is a grid or an overlay with `data` kept in the meta box's
// "idat" or in the media data, and an "ispe" of `width` x `height`.
std::string derived_heif(std::string_view type, std::string_view data, bool in_idat, uint32_t width, uint32_t height) {
  // Builds the whole file for a given data offset, because the offset is written in the meta box,
  // ahead of the media data it points to.
  const auto file_with_data_at = [&](uint32_t at) {
    std::string meta = iso_full_box("hdlr", 0, be32(0) + "pict" + std::string(13, '\0'));
    meta += iso_full_box("pitm", 0, be16(1));
    meta += iso_full_box("iinf", 0, be16(1) + iso_full_box("infe", 2, be16(1) + be16(0) + std::string(type) + '\0'));
    // 0x44 0x00 gives offsets and lengths 4 bytes each and leaves out the base offset and extent
    // index. Then come one item with id 1, its construction method (1 for "idat", 0 for the file),
    // a data reference of 0 and a single extent.
    meta += iso_full_box("iloc", 1, "\x44\x00"s + be16(1) + be16(1) + be16(in_idat ? 1 : 0) + be16(0) + be16(1) +
                                        be32(at) + be32(static_cast<uint32_t>(data.size())));
    // In the association, 0x81 is the essential bit plus index 1, the first property in "ipco",
    // which is the "ispe".
    meta += iso_box("iprp", iso_box("ipco", iso_full_box("ispe", 0, be32(width) + be32(height))) +
                                iso_full_box("ipma", 0, be32(1) + be16(1) + "\x01\x81"s));
    if (in_idat) meta += iso_box("idat", data);
    return ftyp_box("heic", {"mif1", "heic"}) + iso_full_box("meta", 0, meta) + iso_box("mdat", in_idat ? "" : data);
  };
  // Offsets into "idat" count from the start of its body, so the data is at 0.
  if (in_idat) return file_with_data_at(0);
  const std::string draft = file_with_data_at(0);
  // The data ends the file, so it starts at the total size less its own. The offset field is 4
  // bytes whatever it holds, so the second build is as long as the draft.
  return file_with_data_at(static_cast<uint32_t>(draft.size() - data.size()));
}

// A grid or an overlay is built at the size its own data states, whatever its "ispe" says.
TEST(ReadImageSize, AGridOrAnOverlayIsAsLargeAsItsDataStates) {
  // Rows and columns are stored less one: 0x1D is 29, so 30 tiles of 512 make 15,360.
  const std::string grid16 = "\0\0\x1D\x1D"s + be16(15360) + be16(15360);  // 30 x 30 tiles, 16-bit sizes
  const std::string grid32 = "\0\x01\x1D\x1D"s + be32(15360) + be32(15360);
  // Eight bytes of fill values follow the version and flags, so the width starts at byte 10.
  const std::string overlay32 = "\0\x01"s + std::string(8, '\0') + be32(40000) + be32(30000);
  // Where the data loses, the "ispe" size stands: 10 x 10 is smaller than 512 x 512, and 7 bytes
  // end inside the 32-bit width that starts at byte 4.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<PixelSize> size;
  } cases[] = {
      {"grid in idat over a small ispe", derived_heif("grid", grid16, true, 512, 512), PixelSize{15360, 15360}},
      {"grid in the media data, 32-bit sizes", derived_heif("grid", grid32, false, 512, 512), PixelSize{15360, 15360}},
      {"overlay in idat", derived_heif("iovl", overlay32, true, 64, 64), PixelSize{40000, 30000}},
      {"grid smaller than its ispe", derived_heif("grid", "\0\0\0\0"s + be16(10) + be16(10), true, 512, 512),
       PixelSize{512, 512}},
      {"grid data cut short", derived_heif("grid", grid32.substr(0, 7), true, 512, 512), PixelSize{512, 512}},
      {"a coded picture's data is not read as a size", derived_heif("hvc1", grid32, true, 512, 512), PixelSize{512, 512}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_image_size(c.bytes), c.size) << c.name;
}

TEST(ReadImageSize, ReadsRealImages) {
  // Neither 37 nor 23 is a multiple of a coding block's side, so a reader that took the padded
  // size would fail here.
  for (const char* file : {"retina.png", "photo.jpg", "photo.gif", "photo.bmp", "photo.tif", "photo.webp",
                           "lossless.webp", "photo.heic", "photo.avif"}) {
    const std::string bytes = read_text_file(std::filesystem::path(QUORVEL_FIXTURES) / "image" / file);
    EXPECT_EQ(read_image_size(bytes), (PixelSize{37, 23})) << file;
  }
}

}  // namespace
}  // namespace quorvel
