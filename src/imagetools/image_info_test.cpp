// Image facts: thumbnail sizes, the fields of an image that cannot be opened, format from the
// name, and an opaque thumbnail for a transparent image.
#include "imagetools/image_info.h"

#include <gtest/gtest.h>

#include "imagetools/image_codecs.h"
#include "imagetools/test_images.h"
#include "support/temp_home.h"
#include "understand/extract/transfer_encoding.h"

namespace quorvel {
namespace {

// The thumbnail JPEG decoded back from its data URL.
Raster thumbnail_of(const ImageInfo& info) {
  // Checks that the prefix stands at position 0, then decodes what follows it. A missing thumbnail
  // fails the check but is still dereferenced below, so callers first make sure the image opened.
  const std::string prefix = "data:image/jpeg;base64,";
  EXPECT_EQ(info.thumb.value_or("").rfind(prefix, 0), 0u);
  return decode_jpeg(decode_base64(info.thumb->substr(prefix.size())).value()).value();
}

class ImageInfoTest : public ::testing::Test {
 protected:
  testing::TempHome home;
  HeifConverter heif;
};

// 4000 × 3000 shrinks by 160 / 4000 to 160 × 120, and 100 × 50 grows by 1.6 to 160 × 80. For 1 ×
// 1000 the width would be 0.16, and the test demands that it stay at 1 rather than vanish.
TEST_F(ImageInfoTest, ThumbnailsFitOneHundredSixtyEitherWay) {
  struct Case {
    uint32_t w, h, tw, th;
  } cases[] = {{4000, 3000, 160, 120}, {100, 50, 160, 80}, {1, 1000, 1, 160}};
  for (const Case& c : cases) {
    const std::string path = testing::write_png_file(home.path("img.png"), c.w, c.h);
    const ImageInfo info = read_image_info(path, heif);
    ASSERT_FALSE(info.error) << *info.error;
    EXPECT_EQ(info.width, c.w);
    const Raster thumb = thumbnail_of(info);
    EXPECT_EQ(thumb.width, c.tw);
    EXPECT_EQ(thumb.height, c.th);
    EXPECT_EQ(thumb.channels, 3);
  }
}

// The file is never created, so name and format can come only from the path, the format in upper
// case. A name without an extension gives an empty format.
TEST_F(ImageInfoTest, AMissingFileKeepsNameAndFormatOnly) {
  const std::string path = home.path("IMG_0001.heic").string();
  const ImageInfo info = read_image_info(path, heif);
  EXPECT_EQ(info.name, "IMG_0001.heic");
  EXPECT_EQ(info.format, "HEIC");
  EXPECT_EQ(info.bytes, 0u);
  EXPECT_FALSE(info.animated);
  EXPECT_EQ(info.width, 0u);
  EXPECT_FALSE(info.thumb);
  EXPECT_TRUE(info.error);
  EXPECT_EQ(read_image_info(home.path("noext").string(), heif).format, "");
}

// Five entries exceed the four decoded at once, and the failing one must keep its place at index
// 1.
TEST_F(ImageInfoTest, ListKeepsItsOrderAndJsonItsFields) {
  const std::string a = testing::write_png_file(home.path("a.png"), 5, 5);
  const auto infos = image_info({a, home.path("gone.png").string(), a, a, a}, heif);
  ASSERT_EQ(infos.size(), 5u);
  EXPECT_TRUE(infos[1].error);
  EXPECT_EQ(infos[1].error, "No such file or directory (os error 2)");
  const auto json = image_infos_json(infos);
  std::vector<std::string> keys;
  for (const auto& [key, value] : json[0].items()) keys.push_back(key);
  // Fixes both the names and the order of the JSON fields, including those that are null.
  EXPECT_EQ(keys, (std::vector<std::string>{"path", "name", "width", "height", "format", "bytes", "animated", "thumb", "error"}));
  EXPECT_TRUE(image_info({}, heif).empty());
}

}  // namespace
}  // namespace quorvel
