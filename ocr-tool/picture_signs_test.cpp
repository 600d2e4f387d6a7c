#include "picture_signs.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel_ocr {
namespace {

// A RIFF chunk: its name, its size (little-endian), its data padded to an even length.
std::string chunk(std::string_view name, std::string_view data) {
  std::string bytes(name);
  for (int i = 0; i < 4; ++i) bytes += static_cast<char>((data.size() >> (8 * i)) & 0xff);
  bytes += data;
  if (data.size() % 2) bytes += '\0';
  return bytes;
}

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
  EXPECT_TRUE(marked_as_screenshot("\x89PNG\r\n\x1a\ntEXtSoftware\0gnome-screenshot"s));
  EXPECT_TRUE(marked_as_screenshot("\xff\xd8\xff\xe1 Exif UserComment ASCII\0\0\0Screenshot"s));
  EXPECT_FALSE(marked_as_screenshot("\xff\xd8\xff\xe0 JFIF Canon EOS R5"));
}

}  // namespace
}  // namespace quorvel_ocr
