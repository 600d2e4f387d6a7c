/*
 * Checks the built photos from three sides: the bytes at their fixed places, the picture as
 * libjpeg decodes it, and the facts the program's own Exif reader finds. A second test reads the
 * shared picture alone, to show that camera and date can come only from the block put in front.
 */
#include "demo/samples/sample_jpeg.h"

#include <gtest/gtest.h>
// jpeglib.h needs size_t and FILE first.
#include <cstdio>
#include <jpeglib.h>

#include "understand/image/exif_facts.h"

namespace quorvel {
namespace {

// Width and height as libjpeg decodes them; {0, 0} when it cannot.
std::pair<int, int> decoded_size(const std::string& jpeg) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  // The standard handler of libjpeg ends the process on an error; throwing instead lets the test
  // report a failure. It must be set after jpeg_std_error, which fills in the whole struct.
  errors.error_exit = [](j_common_ptr) { throw std::runtime_error("jpeg"); };
  std::pair<int, int> size{0, 0};
  try {
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpeg.data()), jpeg.size());
    jpeg_read_header(&info, TRUE);
    jpeg_start_decompress(&info);
    std::vector<unsigned char> row(size_t(info.output_width) * info.output_components);
    // Every line has to be read, since jpeg_finish_decompress treats lines left over as an error.
    // The one row buffer is overwritten each time.
    while (info.output_scanline < info.output_height) {
      JSAMPROW rows[1] = {row.data()};
      jpeg_read_scanlines(&info, rows, 1);
    }
    jpeg_finish_decompress(&info);
    // Set only after the whole picture has decoded, so a break at any earlier step leaves {0, 0}.
    size = {int(info.image_width), int(info.image_height)};
  } catch (const std::runtime_error&) {
  }
  // Reached after success and after a throw alike, so the decoder's memory is released both ways.
  jpeg_destroy_decompress(&info);
  return size;
}

TEST(SampleJpeg, CameraBlockComesFirstAndThePictureDecodes) {
  struct Case {
    const char* make;
    const char* model;
    const char* taken;
    size_t size;
    const char* camera;
  } cases[] = {
      {"Apple", "iPhone 15 Pro", "2025:06:14 08:20:16", 16100, "Apple iPhone 15 Pro"},
      {"Canon", "Canon EOS R6", "2024:12:24 19:02:11", 16099, "Canon EOS R6"},  // model begins with make
  };
  for (const Case& c : cases) {
    const std::string jpeg = make_sample_jpeg(c.make, c.model, c.taken);
    // For "iPhone 15 Pro" (13 bytes) the camera data is 68 + 6 + 14 + 20 = 108 bytes; with 12
    // before it and 15,980 after it that makes 16,100.
    EXPECT_EQ(jpeg.size(), c.size) << c.model;
    EXPECT_EQ(jpeg.substr(0, 4), "\xFF\xD8\xFF\xE1");
    EXPECT_EQ(jpeg.substr(6, 6), std::string("Exif\0\0", 6));
    const std::string strings = std::string(c.make) + '\0' + c.model + '\0' + c.taken + '\0';
    // The camera data starts at 12, after two markers, the length and the "Exif" mark, and its
    // strings start 68 bytes further on.
    EXPECT_EQ(jpeg.substr(12 + 68, strings.size()), strings);
    EXPECT_EQ(decoded_size(jpeg), std::make_pair(640, 480)) << c.model;
    const ExifFacts facts = read_exif_facts(jpeg);
    EXPECT_EQ(facts.camera, c.camera);
    ASSERT_TRUE(facts.photo_date.has_value());
  }
}

TEST(SampleJpeg, SharedPictureCarriesNoCameraOfItsOwn) {
  const std::string_view body = sample_photo_body();
  EXPECT_EQ(body.size(), 15980u);
  EXPECT_TRUE(body.starts_with("\xFF\xE0"));
  EXPECT_TRUE(body.ends_with("\xFF\xD9"));
  // The start marker is put back to make the body a complete JPEG for the reader.
  const ExifFacts facts = read_exif_facts("\xFF\xD8" + std::string(body));
  EXPECT_FALSE(facts.camera.has_value());
  EXPECT_FALSE(facts.photo_date.has_value());
}

}  // namespace
}  // namespace quorvel
