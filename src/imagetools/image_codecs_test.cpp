// The decoders on damaged and hostile files (kept fuzz reproducers and crafted headers): each fails
// with a reason, holding no memory afterwards; and an interlaced GIF's rows land in place.
#include "imagetools/image_codecs.h"

#include <gif_lib.h>
#include <malloc.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>

#include "support/allocation_meter.h"
#include "support/image_bytes.h"

namespace quorvel {
namespace {

using namespace std::literals;

// Bytes malloc holds now, the large blocks it maps one by one included.
size_t heap_in_use() {
  const auto info = mallinfo2();
  return info.uordblks + info.hblkhd;
}

std::string fuzz_reproducer(std::string_view relative) {
  std::ifstream in(std::string(QUORVEL_FIXTURES) + "/fuzz/" + std::string(relative), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// An 8-bit BMP of `width` × `height` whose palette runs from black to white, its pixels the runs `runs`.
std::string run_length_bmp(int32_t width, int32_t height, const std::string& runs) {
  std::string bmp = testing::bmp_bytes(width, height);
  bmp[11] = 0x04;  // the runs start after the palette: at 1,078
  bmp[10] = 0x36;
  bmp[28] = 8;  // bits a pixel
  bmp[30] = 1;  // 8-bit runs
  for (int i = 0; i < 256; ++i) bmp += std::string(3, char(i)) + '\0';
  return bmp + runs;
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
      // Runs of palette indices can state any size in a few bytes: here 11000×11000 in 1,090.
      {"run-length BMP of 11000×11000", decode_bmp, run_length_bmp(11000, 11000, "\0\1"s), "image too large"},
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

// A 91 × 69 RGB PNG's signature and header, then a chunk of `type` whose length field says `stated`
// bytes, followed by 200 bytes of the file.
std::string png_stating_chunk(std::string_view type, uint32_t stated) {
  const std::string header = testing::be32(91) + testing::be32(69) + std::string("\x08\x02\x00\x00\x00", 5);
  return std::string("\x89PNG\r\n\x1a\n", 8) + testing::png_chunk_with_crc("IHDR", header) + testing::be32(stated) +
         std::string(type) + std::string(200, '\x11');
}

TEST(ImageDecodersTest, APngIsRefusedBeforeTheReaderAllocatesMoreThanItsBytesCanHold) {
  const std::string huge_image = std::string("\x89PNG\r\n\x1a\n", 8) +
                                 testing::png_chunk_with_crc("IHDR", testing::be32(10'000) + testing::be32(10'000) +
                                                               std::string("\x08\x02\x00\x00\x00", 5)) +
                                 testing::png_chunk_with_crc("IDAT", std::string("\x78\x9c\x62\x00", 4));
  const struct {
    const char* name;
    std::string bytes;
    const char* reason;
  } cases[] = {
      // 261 bytes whose pCAL says 1,970,470,956: libpng only warned and asked for all of it.
      {"pCAL of 1.97 GB", fuzz_reproducer("decode_png_fuzz/pcal-longer-than-file.png"), "chunk longer than the file"},
      {"iCCP of 2 GB", png_stating_chunk("iCCP", 0x7fff'0000), "chunk longer than the file"},
      {"zTXt of 1 GB", png_stating_chunk("zTXt", 1'000'000'000), "chunk longer than the file"},
      {"iTXt of 100 MB", png_stating_chunk("iTXt", 100'000'000), "chunk longer than the file"},
      {"tEXt of 9 MB", png_stating_chunk("tEXt", 9'000'000), "chunk longer than the file"},
      {"sPLT of 50 MB", png_stating_chunk("sPLT", 50'000'000), "chunk longer than the file"},
      {"eXIf of 50 MB", png_stating_chunk("eXIf", 50'000'000), "chunk longer than the file"},
      {"an unknown chunk of 1 GB", png_stating_chunk("quRv", 1'000'000'000), "chunk longer than the file"},
      // One byte more than the 200 that follow: the CRC's four bytes are missing too.
      {"tEXt cut short by one byte", png_stating_chunk("tEXt", 197), "chunk longer than the file"},
      {"IDAT of 2 GB", png_stating_chunk("IDAT", 0x7fff'ffff), "chunk longer than the file"},
      // 300 MB of pixels from four bytes of deflate: no stream inflates that far.
      {"10000 × 10000 pixels in a few bytes", huge_image, "more image data than the file holds"},
      {"100 million rows in 47 bytes", fuzz_reproducer("decode_png_fuzz/tall-cut-short.png"),
       "more image data than the file holds"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_FALSE(c.bytes.empty());
    std::optional<Result<Raster>> image;
    const size_t largest = testing::largest_allocation_during([&] { image = decode_png(c.bytes); });
    ASSERT_FALSE(image->ok());
    EXPECT_EQ(image->error().message, c.reason);
    EXPECT_LT(largest, size_t{1} << 20);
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

// Runs as paint programs write them: a repeated index, a literal run (padded to two bytes), a jump
// ahead, the end of a row and the end of the picture; pixels no run sets are palette entry 0.
TEST(ImageDecodersTest, RunLengthBitmapRowsLandInPlace) {
  const std::string runs = "\x02\x10"s    // two pixels of 16
                           "\x00\x03\x20\x30\x40\x00"s  // literally 32, 48, 64
                           "\x00\x00"s        // end of the bottom row
                           "\x00\x02\x01\x00"s  // one to the right
                           "\x01\xff"s        // one pixel of 255
                           "\x00\x01"s;       // end of the picture
  auto image = decode_bmp(run_length_bmp(5, 2, runs));
  ASSERT_TRUE(image.ok()) << image.error().message;
  ASSERT_EQ(image->channels, 3);
  const uint8_t expected[2][5] = {{0, 255, 0, 0, 0}, {16, 16, 32, 48, 64}};  // top row first
  for (uint32_t y = 0; y < 2; ++y)
    for (uint32_t x = 0; x < 5; ++x) EXPECT_EQ(image->data[(y * 5 + x) * 3], expected[y][x]) << x << "," << y;
}

// A 16-bit bitmap's colours lie where its masks say (here 5-6-5 bits), widened to eight bits.
TEST(ImageDecodersTest, BitFieldBitmapsTakeTheirMasks) {
  std::string bmp = testing::bmp_bytes(2, 1);
  bmp[10] = 54 + 12;  // the pixels follow the three masks
  bmp[28] = 16;
  bmp[30] = 3;  // bit fields
  bmp += "\x00\xf8\x00\x00"s "\xe0\x07\x00\x00"s "\x1f\x00\x00\x00"s;  // red, green, blue
  bmp += "\x00\xf8"s "\x1f\x00"s;                                             // red, blue
  auto image = decode_bmp(bmp);
  ASSERT_TRUE(image.ok()) << image.error().message;
  EXPECT_EQ(image->data, (std::vector<uint8_t>{255, 0, 0, 0, 0, 255}));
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
