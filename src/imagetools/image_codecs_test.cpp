// The decoders on damaged and hostile files (kept fuzz reproducers and crafted headers): each fails
// with a reason, holding no memory afterwards; and an interlaced GIF's rows land in place.
#include "imagetools/image_codecs.h"

#include <gif_lib.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "support/image_bytes.h"

namespace quorvel {
namespace {

// Bytes malloc holds now, the large blocks it maps one by one included.
size_t heap_in_use() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::string fuzz_reproducer(std::string_view relative) {
  std::ifstream in(std::string(QUORVEL_FIXTURES) + "/fuzz/" + std::string(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ImageDecodersTest, HostileFilesFailAndLeaveNothingAllocated) {
  using testing::tiff_long;
  using testing::tiff_short;
  const std::string huge_tiff = testing::tiff_bytes(
      false, {tiff_long(256, 100'000), tiff_long(257, 100'000), tiff_short(258, 8), tiff_short(262, 2),
              tiff_long(273, 8), tiff_short(277, 3), tiff_long(278, 100'000), tiff_long(279, 1)});
  const struct {
    const char* name;
    Result<Raster> (*decode)(std::string_view);
    std::string bytes;
    const char* reason;  // nullptr: any reason
  } cases[] = {
      // 35 bytes: a frame of more than INT_MAX pixels once crashed the GIF reader.
      {"GIF frame over INT_MAX pixels", decode_gif, fuzz_reproducer("decode_gif_fuzz/frame-over-int-max.gif"),
       "GIF frame is too large"},
      // A 1×1 screen with a 40000×50000 frame: only the screen was checked, decoding took minutes.
      {"GIF frame larger than its screen", decode_gif, fuzz_reproducer("decode_gif_fuzz/huge-frame-small-screen.gif"),
       "GIF frame is too large"},
      // 47 bytes, 1×100,000,000: every damaged PNG leaked a row table that size across longjmp.
      {"PNG of 100 million rows cut short", decode_png, fuzz_reproducer("decode_png_fuzz/tall-cut-short.png"), nullptr},
      {"JPEG header of 65500×65500", decode_jpeg, testing::jpeg_bytes(65500, 65500), "image too large"},
      {"WebP header of 16383×16383", decode_webp, testing::webp_lossless_bytes(16383, 16383), "image too large"},
      {"TIFF header of 100000×100000", decode_tiff, huge_tiff, "image too large"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    const size_t held_before = heap_in_use();
    auto image = c.decode(c.bytes);  // how quickly: bench/image_codecs_bench.cpp
    ASSERT_FALSE(image.ok());
    if (c.reason) {
      EXPECT_EQ(image.error().message, c.reason);
    }
    EXPECT_LT(heap_in_use(), held_before + (1 << 20));
  }
}

int append_to(GifFileType* gif, const GifByteType* bytes, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(bytes), size_t(length));
  return length;
}

// A 3 × 11 interlaced GIF whose row y has colour index y % 4, its rows stored in the four passes.
std::string interlaced_gif() {
  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, append_to, &error);
  GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  ColorMapObject* map = GifMakeMapObject(4, colours);
  EGifPutScreenDesc(gif, 3, 11, 2, 0, map);
  EGifPutImageDesc(gif, 0, 0, 3, 11, true, nullptr);
  for (auto [start, step] : {std::pair{0, 8}, {4, 8}, {2, 4}, {1, 2}})
    for (int y = start; y < 11; y += step) {
      GifPixelType row[3] = {GifPixelType(y % 4), GifPixelType(y % 4), GifPixelType(y % 4)};
      EGifPutLine(gif, row, 3);
    }
  EGifCloseFile(gif, &error);
  GifFreeMapObject(map);
  return out;
}

TEST(ImageDecodersTest, InterlacedGifRowsLandInPlace) {
  auto image = decode_gif(interlaced_gif());
  ASSERT_TRUE(image.ok()) << image.error().message;
  ASSERT_EQ(image->height, 11u);
  const uint8_t expected[4][3] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
  for (uint32_t y = 0; y < 11; ++y)
    for (int c = 0; c < 3; ++c) EXPECT_EQ(image->data[(y * 3 + 1) * 4 + c], expected[y % 4][c]) << "row " << y;
}

}  // namespace
}  // namespace quorvel
