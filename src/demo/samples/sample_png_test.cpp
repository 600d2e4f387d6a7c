/*
 * Checks the generated pictures by decoding them with libpng, an independent reader, and comparing
 * sizes, single pixels and metadata. decode_png turns libpng's jumps into exceptions, so a damaged
 * picture fails a test instead of ending the process. stored_block_finals looks at the raw bytes
 * instead, since decoding hides how the data was split into blocks. The last test runs the whole
 * sample table through the same decoder.
 */
#include "demo/samples/sample_png.h"

#include <gtest/gtest.h>
#include <png.h>

#include <csetjmp>
#include <stdexcept>

#include "demo/samples/sample_files.h"
#include "understand/image/exif_facts.h"

namespace quorvel {
namespace {

// A PNG as libpng decodes it with every CRC and the zlib Adler-32 checked: one palette index a
// pixel, and the physical size and Exif block it carries.
struct DecodedPng {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<std::vector<uint8_t>> rows;
  // Stays 0 unless the picture has a pHYs chunk with equal horizontal and vertical values in
  // metres.
  uint32_t pixels_per_metre = 0;
  std::string exif;
  bool pixel(uint32_t x, uint32_t y) const { return rows[y][x] == 1; }
};

// The read position that libpng's callback advances. It only views the bytes, so they must outlive
// the decoding.
struct Reader {
  std::string_view bytes;
  size_t at = 0;
};

DecodedPng decode_png(std::string_view bytes) {
  png_structp png = png_create_read_struct(
      PNG_LIBPNG_VER_STRING, nullptr, [](png_structp p, png_const_charp) { longjmp(png_jmpbuf(p), 1); }, nullptr);
  png_infop info = png_create_info_struct(png);
  Reader reader{bytes};
  DecodedPng out;
  std::vector<png_bytep> pointers;
  // libpng reports errors by jumping back here, so this has to be set before the first read call.
  // The structs are freed before the throw.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    throw std::runtime_error("libpng refused the picture");
  }
  // By default libpng only warns about a bad CRC in an optional chunk and drops it; quitting makes
  // damage to pHYs or eXIf fail too.
  png_set_crc_action(png, PNG_CRC_ERROR_QUIT, PNG_CRC_ERROR_QUIT);
  png_set_read_fn(png, &reader, [](png_structp p, png_bytep data, size_t length) {
    auto* r = static_cast<Reader*>(png_get_io_ptr(p));
    // A truncated picture ends in an error here rather than in a read past the view.
    if (r->at + length > r->bytes.size()) png_error(p, "short");
    memcpy(data, r->bytes.data() + r->at, length);
    r->at += length;
  });
  png_read_info(png, info);
  // Spreads the packed bits to one byte a pixel, still as palette indices. It must come before
  // png_read_update_info, which settles the row layout that the buffers rely on.
  png_set_packing(png);
  png_read_update_info(png, info);
  out.width = png_get_image_width(png, info);
  out.height = png_get_image_height(png, info);
  // All rows get their final size before their addresses are taken, so the pointers stay valid
  // while libpng writes through them.
  out.rows.assign(out.height, std::vector<uint8_t>(out.width));
  for (auto& row : out.rows) pointers.push_back(row.data());
  png_read_image(png, pointers.data());
  // Reads on through IEND, so the chunks after the pixels are checked as well.
  png_read_end(png, info);
  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit) && x == y && unit == PNG_RESOLUTION_METER) out.pixels_per_metre = x;
  png_uint_32 exif_length = 0;
  png_bytep exif = nullptr;
  // The Exif bytes belong to info, so they are copied before the structs are destroyed.
  if (png_get_eXIf_1(png, info, &exif_length, &exif)) out.exif.assign(reinterpret_cast<char*>(exif), exif_length);
  png_destroy_read_struct(&png, &info, nullptr);
  return out;
}

// The stored deflate blocks of the one IDAT chunk: their final flags in order.
std::vector<bool> stored_block_finals(std::string_view png) {
  const size_t idat = png.find("IDAT");
  std::string_view zlib = png.substr(idat + 4);
  std::vector<bool> finals;
  // Skips the two-byte zlib header. Each step then passes a flag byte, two length bytes, their
  // two-byte complement and the data.
  size_t at = 2;
  for (;;) {
    const bool last = zlib[at] == 1;
    finals.push_back(last);
    const size_t length = uint8_t(zlib[at + 1]) | uint8_t(zlib[at + 2]) << 8;
    at += 5 + length;
    if (last) return finals;
  }
}

TEST(SamplePng, TextPicturesHaveTheirSizes) {
  // Each of the 140 rows takes 25 bytes, 3,500 in all. The zlib wrapping adds 11, and the
  // signature, other chunks and IDAT framing add 75.
  EXPECT_EQ(make_text_png("abc").size(), 3586u);
  const DecodedPng abc = decode_png(make_text_png("abc"));
  EXPECT_EQ(std::make_pair(abc.width, abc.height), std::make_pair(188u, 140u));
  const DecodedPng empty = decode_png(make_text_png(""));
  EXPECT_EQ(std::make_pair(empty.width, empty.height), std::make_pair(80u, 140u));
  const DecodedPng card = decode_png(make_text_png("ZENTROVA\nVISITING CARD\nCALL 9180726354"));
  EXPECT_EQ(std::make_pair(card.width, card.height), std::make_pair(620u, 260u));
  const DecodedPng console =
      decode_png(make_text_png("UNCAUGHT TYPEERROR: X IS UNDEFINED\nAT MAIN.JS LINE 12\nCONSOLE ERROR 500 SERVER"));
  // The longest line has 34 characters: 36 * 34 + 80 = 1304. Three lines give 60 * 3 + 80 = 260.
  EXPECT_EQ(std::make_pair(console.width, console.height), std::make_pair(1304u, 260u));
}

TEST(SamplePng, GlyphsLandOnTheirDots) {
  const DecodedPng abc = decode_png(make_text_png("abc"));
  // A's top row is .XXX. (0x0E), six pixels a dot, from (40, 40).
  EXPECT_FALSE(abc.pixel(40, 40));
  EXPECT_TRUE(abc.pixel(46, 40));
  EXPECT_TRUE(abc.pixel(63, 45));
  EXPECT_FALSE(abc.pixel(64, 40));
  // A's fourth row is XXXXX (0x1F); the gap below the glyph stays white.
  for (uint32_t x = 40; x < 70; ++x) EXPECT_TRUE(abc.pixel(x, 58)) << x;
  EXPECT_FALSE(abc.pixel(46, 39));
  // The glyph covers rows 40 to 81 (seven dots of six pixels), so 82 is the first row of the gap.
  EXPECT_FALSE(abc.pixel(46, 82));
  // B starts 36 pixels on with its top row XXXX. (0x1E).
  EXPECT_TRUE(abc.pixel(76, 40));
  // B's four lit dots cover x = 76 to 99, so 100 begins its unlit fifth dot.
  EXPECT_FALSE(abc.pixel(100, 40));
}

TEST(SamplePng, LowerCaseSlashAndAtSignDrawAsDocumented) {
  EXPECT_EQ(make_text_png("zentrova 42"), make_text_png("ZENTROVA 42"));
  // Equal bytes mean the slash draws nothing yet takes up a full character cell, as a space does.
  EXPECT_EQ(make_text_png("a/b"), make_text_png("a b"));
  EXPECT_EQ(make_text_png("a@b"), make_text_png("a b"));
  EXPECT_NE(make_text_png("a-b"), make_text_png("a b"));
}

TEST(SamplePng, WindowPatternHasBarsAndBands) {
  const DecodedPng logo = decode_png(make_pattern_png(400, 400, 0xFFFFFF, false));
  // top 28, side 80, left 100, right 360, band 33.
  EXPECT_TRUE(logo.pixel(200, 27));
  EXPECT_FALSE(logo.pixel(200, 28));
  EXPECT_TRUE(logo.pixel(79, 300));
  EXPECT_FALSE(logo.pixel(80, 300));
  EXPECT_TRUE(logo.pixel(200, 33));
  // The left bound is exclusive, so x = 100 is still outside the striped area; 380 is outside it
  // on the right.
  EXPECT_FALSE(logo.pixel(100, 33));
  EXPECT_FALSE(logo.pixel(380, 33));
  EXPECT_FALSE(logo.pixel(200, 66));
  EXPECT_EQ(logo.pixels_per_metre, 0u);
  EXPECT_TRUE(logo.exif.empty());
}

TEST(SamplePng, ScreenshotMarksSitBeforeThePixels) {
  const std::string plain = make_text_png("abc");
  const std::string marked = mark_as_screenshot(plain);
  // Each chunk costs 12 bytes of framing: 12 + 9 for pHYs and 12 + 62 for eXIf.
  EXPECT_EQ(marked.size(), plain.size() + 21 + 74);
  EXPECT_LT(marked.find("pHYs"), marked.find("eXIf"));
  EXPECT_LT(marked.find("eXIf"), marked.find("IDAT"));
  EXPECT_EQ(screenshot_exif().size(), 62u);
  // Without an IDAT chunk the marks go just after IHDR.
  EXPECT_EQ(mark_as_screenshot(plain.substr(0, 33)).substr(37, 4), "pHYs");
}

TEST(SamplePng, StoredBlocksHoldAtMost65535Bytes) {
  // Rows of 219 bytes times 720 make 157,680 bytes, more than two full blocks of 65,535. The 400 x
  // 400 picture needs only 51 * 400 = 20,400, which fits in one.
  EXPECT_EQ(stored_block_finals(make_pattern_png(1740, 720, 0xFAF6F6, true)), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(stored_block_finals(make_pattern_png(1440, 900, 0xFAFAFA, true)), (std::vector<bool>{false, false, true}));
  EXPECT_EQ(stored_block_finals(make_pattern_png(400, 400, 0xFFFFFF, false)), (std::vector<bool>{true}));
  // Even empty input gets a final block of length 0, followed by Adler-32's starting value 1.
  EXPECT_EQ(zlib_stored(""), std::string("\x78\x01\x01\x00\x00\xFF\xFF\x00\x00\x00\x01", 11));
}

TEST(SamplePng, EverySamplePictureDecodesWithItsMarks) {
  for (const SampleSpec& sample : sample_set()) {
    if (!sample.rel.ends_with(".png")) continue;
    const std::string bytes = sample_bytes(sample);
    const DecodedPng png = decode_png(bytes);
    const bool screenshot = sample.kind == SampleKind::text_screenshot_png || sample.pattern.screenshot;
    EXPECT_EQ(png.pixels_per_metre, screenshot ? 5669u : 0u) << sample.rel;
    EXPECT_EQ(png.exif, screenshot ? screenshot_exif() : "") << sample.rel;
    // The project's own Exif reader must reach the same verdict as libpng on the same bytes.
    EXPECT_EQ(read_exif_facts(bytes).screenshot_comment, screenshot) << sample.rel;
  }
  // The checks bite: one changed pixel byte fails its chunk's CRC.
  std::string broken = make_text_png("abc");
  // Four type bytes, two zlib bytes and a five-byte block header precede the pixels, so offset 100
  // falls well inside them.
  broken[broken.find("IDAT") + 100] ^= 1;
  EXPECT_THROW(decode_png(broken), std::runtime_error);
}

}  // namespace
}  // namespace quorvel
