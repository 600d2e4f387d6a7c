/*
 * Checks the picture signs on small byte strings built in memory. The WebP cases are assembled
 * from chunks, the TIFF cases from a shared ten-byte start and one directory entry. Table cases
 * carry a label that a failed expectation prints.
 */
#include "picture_signs.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <string>

namespace quorvel_ocr {
namespace {

// A RIFF chunk: its name, its size (little-endian), its data padded to an even length.
std::string chunk(std::string_view name, std::string_view data) {
  std::string bytes(name);
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((data.size() >> (8 * i)) & 0xff);
  bytes += data;
  // The size written above leaves this padding byte out, so a reader has to step over it itself.
  if (data.size() % 2) bytes += '\0';
  return bytes;
}

// The RIFF size stays zero, so these cases also require that the answer does not depend on it.
std::string webp(const std::string& chunks) { return "RIFF" + std::string(4, '\0') + "WEBP" + chunks; }

TEST(PictureSigns, TellsALosslessWebPFromALossyOne) {
  using enum ImageCoding;
  const std::string extended = chunk("VP8X", std::string(10, '\0'));
  const std::string big_exif = chunk("EXIF", std::string(3001, 'x'));  // an odd size is padded
  struct Case {
    const char* what;
    std::string head;
    ImageCoding coding;
  };
  // The cut case keeps 20 bytes: 12 of RIFF header and 8 for the name and size of VP8X, none of
  // its data. The PNG case holds the letters VP8L outside a RIFF file, where they must not count.
  const Case cases[] = {
      {"simple lossless", webp(chunk("VP8L", "\x2f\x24")), Lossless},
      {"simple lossy", webp(chunk("VP8 ", "\x9d\x01\x2a")), Lossy},
      {"extended lossless", webp(extended + big_exif + chunk("VP8L", "\x2f")), Lossless},
      {"extended lossy with alpha", webp(extended + chunk("ALPH", "abc") + chunk("VP8 ", "\x9d")), Lossy},
      {"cut before the picture", webp(extended).substr(0, 20), Lossy},
      {"no WebP", "\x89PNG\r\n\x1a\nIHDR VP8L", Lossy},
      {"empty", "", Lossy},
  };
  for (const auto& c : cases) EXPECT_EQ(webp_coding(c.head), c.coding) << c.what;
}

TEST(PictureSigns, ScreenshotNamesAndMarks) {
  for (const char* name : {"Screenshot from 2026-03-02 10-14-07.jpg", "Screen Shot 2026-03-02 at 10.14.07.webp",
                           "Screenshot_20260302_101407.png", "screen-shot.jpeg", "Bildschirmfoto vom 2026-03-02.png",
                           "CleanShot 2026-03-02.jpg"}) {
    EXPECT_TRUE(named_as_screenshot(name)) << name;
  }
  for (const char* name : {"IMG_0412.jpg", "DSC01234.JPG", "screen.jpg", "shot of the screen.png"}) {
    EXPECT_FALSE(named_as_screenshot(name)) << name;
  }
  using namespace std::string_literals;
  // The s suffix keeps what follows the embedded zeros; a plain literal would end at the first
  // one, before the word looked for.
  EXPECT_TRUE(marked_as_screenshot("\x89PNG\r\n\x1a\ntEXtSoftware\0gnome-screenshot"s));
  EXPECT_TRUE(marked_as_screenshot("\xff\xd8\xff\xe1 Exif UserComment ASCII\0\0\0Screenshot"s));
  EXPECT_FALSE(marked_as_screenshot("\xff\xd8\xff\xe0 JFIF Canon EOS R5"));
}

TEST(PictureSigns, ReadsTheCompressionOfAClassicTiffsFirstPicture) {
  // A header, then a directory of one entry: tag, type SHORT, count 1, value.
  const std::string little = std::string("II*\0\x08\0\0\0\x01\0", 10);
  const std::string big = std::string("MM\0*\0\0\0\x08\0\x01", 10);
  // B2 80 read little-endian is 0x80B2, or 32946. The big-endian SHORT fills the first two of the
  // four value bytes, so reading all four would not give 5. The directory past the end states
  // offset 255 in a file of 8 bytes.
  const struct {
    const char* name;
    std::string bytes;
    std::optional<uint16_t> compression;
  } cases[] = {
      {"Adobe deflate, little-endian", little + std::string("\x03\x01\x03\0\x01\0\0\0\xB2\x80\0\0", 12), 32946},
      {"LZW, big-endian", big + std::string("\x01\x03\0\x03\0\0\0\x01\0\x05\0\0", 12), 5},
      {"no Compression tag", little + std::string("\0\x01\x03\0\x01\0\0\0\x10\0\0\0", 12), 1},
      {"a directory cut short", little + std::string("\x03\x01\x03\0", 4), std::nullopt},
      {"a directory past the end", std::string("II*\0\xFF\0\0\0", 8), std::nullopt},
      {"a BigTIFF", std::string("II+\0\x08\0\0\0\x10\0\0\0\0\0\0\0", 16), std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(tiff_compression(c.bytes), c.compression) << c.name;
}

}  // namespace
}  // namespace quorvel_ocr
