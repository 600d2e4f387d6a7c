/*
 * Checks the image facts on bytes built in memory, then on files in a temporary home and one real
 * picture. The in-memory tests pass the PNG flag by hand, so they show what the bytes alone yield;
 * the file test varies the extension arguments over the same bytes to show which one decides.
 */
#include "understand/image/image_facts.h"

#include <gtest/gtest.h>

#include "support/image_bytes.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using namespace std::literals;
using namespace std::chrono;
using namespace testing;

// Builds the density chunk: pixels per unit across, then down, then a unit byte, where 1 means the
// metre. 5,669 per metre x 0.0254 is about 144 dots per inch.
std::string phys_chunk(uint32_t x, uint32_t y) { return png_chunk("pHYs", be32(x) + be32(y) + "\x01"s); }

TEST(ImageFacts, MarksRetinaPngsAndScreenshots) {
  struct Case {
    const char* name;
    std::string head;
    bool is_png = false;
    bool retina = false;
    bool screenshot = false;
  };
  // The short pHYs row holds 0x1625, which is 5,669, for x and ends before y, so one matching axis
  // is not enough. The JPEG comment is 16-bit text with a zero byte before each letter, which a
  // plain search for the word cannot match; its marker has to come from the EXIF reader.
  const Case cases[] = {
      {"144 dpi png", png_bytes(2880, 1800, phys_chunk(5669, 5669)), true, true, false},
      {"72 dpi png", png_bytes(1440, 900, phys_chunk(2835, 2835)), true, false, false},
      {"144 dpi across only", png_bytes(1440, 900, phys_chunk(5669, 2835)), true, false, false},
      {"pHYs cut short", png_bytes(10, 10) + "pHYs\0\0\x16\x25"s, true, false, false},
      {"144 dpi but not named a png", png_bytes(2880, 1800, phys_chunk(5669, 5669)), false, false, false},
      {"png with a screenshot note", png_bytes(2880, 1800, png_chunk("iTXt", "XML:com.adobe.xmp\0Screenshot"s)), true,
       false, true},
      {"jpeg with a screenshot comment", jpeg_bytes(8, 8, jpeg_exif_segment(tiff_bytes(true, {}, {tiff_undefined(37510, "UNICODE\0\0S\0c\0r\0e\0e\0n\0s\0h\0o\0t"s)}))),
       false, false, true},
  };
  for (const auto& c : cases) {
    const auto facts = image_facts_from_bytes(c.head, c.is_png);
    ASSERT_TRUE(facts) << c.name;
    EXPECT_EQ(facts->is_png, c.is_png) << c.name;
    EXPECT_EQ(facts->retina_png, c.retina) << c.name;
    EXPECT_EQ(facts->screenshot_marker, c.screenshot) << c.name;
  }
}

TEST(ImageFacts, CarriesSizeAndExif) {
  // Tags 271 and 272, the make and model, come back joined by a space. Tag 36867 is when the photo
  // was taken, and just its date is kept.
  const std::string tiff = tiff_bytes(false, {tiff_ascii(271, "Apple"), tiff_ascii(272, "iPhone 15")},
                                      {tiff_ascii(36867, "2023:12:24 18:00:00")});
  const auto facts = image_facts_from_bytes(jpeg_bytes(4032, 3024, jpeg_exif_segment(tiff)), false);
  ASSERT_TRUE(facts);
  EXPECT_EQ(facts->width, 4032u);
  EXPECT_EQ(facts->height, 3024u);
  EXPECT_EQ(facts->camera, "Apple iPhone 15");
  EXPECT_EQ(facts->photo_date, 2023y / December / 24);
}

TEST(ImageFacts, NeedsThePixelSize) {
  // EXIF and markers alone are not enough: without a readable size there are no facts.
  const std::string tiff = tiff_bytes(false, {tiff_ascii(271, "Apple")});
  // A JPEG start and an EXIF segment but no frame header, which is where the size is stated.
  EXPECT_EQ(image_facts_from_bytes("\xFF\xD8"s + jpeg_exif_segment(tiff) + "Screenshot", false), std::nullopt);
  // The PNG flag does not choose the size reader; the magic number does, and this text has none.
  EXPECT_EQ(image_facts_from_bytes("Screenshot 2024-01-01", true), std::nullopt);
}

TEST(ImageFacts, LooksOnlyAtTheFirstBytesOfTheFile) {
  // A marker beyond the read limit is not seen.
  const std::string head = png_bytes(100, 100);
  // The filler alone is as long as the limit, so the marker starts past the cut.
  const std::string padded = head + std::string(kImageFactsReadLimit, 'x') + "Screenshot";
  EXPECT_FALSE(image_facts_from_bytes(padded, true)->screenshot_marker);
  EXPECT_TRUE(image_facts_from_bytes(head + "Screenshot", true)->screenshot_marker);
}

TEST(ImageFacts, ReadsFilesAndTakesPngFromTheSniffedType) {
  const TempHome home;
  // PNG bytes under a .jpg name: the extension comes from the arguments, not from the path.
  const auto png = home.write("Desktop/shot.jpg", png_bytes(1440, 900, phys_chunk(5669, 5669)));
  const auto sniffed = read_image_facts(png, "png"s, "jpg");
  ASSERT_TRUE(sniffed);
  EXPECT_TRUE(sniffed->is_png);
  EXPECT_TRUE(sniffed->retina_png);
  // Named a PNG but sniffed as something else: the sniffed type wins.
  EXPECT_FALSE(read_image_facts(png, "jpg"s, "png")->is_png);
  // Nothing sniffed: the name decides.
  EXPECT_TRUE(read_image_facts(png, std::nullopt, "png")->is_png);
  const auto bmp = home.write("Desktop/shot", bmp_bytes(1920, 1080));
  EXPECT_TRUE(read_image_facts(bmp, "bmp"s, "")->is_bmp);
  EXPECT_FALSE(read_image_facts(bmp, "bmp"s, "")->is_png);
  EXPECT_FALSE(sniffed->is_bmp);
  // A missing file and a directory both give nothing rather than an error.
  EXPECT_EQ(read_image_facts(home.path("Desktop/gone.png"), std::nullopt, "png"), std::nullopt);
  EXPECT_EQ(read_image_facts(home.path("Desktop"), std::nullopt, "png"), std::nullopt);

  const auto real = read_image_facts(std::filesystem::path(QUORVEL_FIXTURES) / "image" / "retina.png", "png"s, "png");
  ASSERT_TRUE(real);
  EXPECT_EQ(real->width, 37u);
  EXPECT_EQ(real->height, 23u);
  EXPECT_TRUE(real->retina_png);
}

}  // namespace
}  // namespace quorvel
