/*
 * Checks the two rules that decide whether an image may be decoded, each through a table of cases
 * run in one loop. The JPEG cases are built by hand from a few header bytes, because the scan
 * reads markers and lengths and never pixel data. The size cases stand in pairs on either side of
 * a bound, so a change to an expansion factor, the cap or a comparison turns at least one of them
 * round.
 */
#include "util/image_data_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

// The start of a JPEG: its first segments, then a frame header of `sof`.
std::string jpeg_head(unsigned char sof, const std::string& before = "") {
  // The lengths are passed explicitly because the bytes hold zeros, which would end a plain
  // literal early. The segment length 0x000B counts its own two bytes and the nine after them.
  const std::string frame =
      std::string("\xFF", 1) + char(sof) + std::string("\x00\x0B\x08\x00\x10\x00\x10\x01\x01\x11\x00", 11);
  // `before` lands at offset 2, where the scan starts.
  return std::string("\xFF\xD8", 2) + before + frame;
}

TEST(ImageDataBounds, AJpegIsBoundUnlessItsFrameIsArithmeticCoded) {
  // Each length must match its bytes, as the scan jumps by it: 2 + 4 for the first segment, 2 + 3
  // for the second. The second marker, 0xC4, lies among the frame markers 0xC0 to 0xCF without
  // being one.
  const std::string tables = std::string("\xFF\xDB\x00\x04\x00\x00", 6) + std::string("\xFF\xC4\x00\x03\x00", 5);
  // The last three cases reach no frame header and so come out unbounded: a scan marker stops the
  // loop, a length of 0xFFF0 moves the position to 65,524 in a six-byte file, and stray bytes use
  // the file up.
  const struct {
    const char* name;
    std::string bytes;
    PixelCoding coding;
  } cases[] = {
      {"baseline", jpeg_head(0xC0), PixelCoding::jpeg_huffman},
      {"progressive after its tables", jpeg_head(0xC2, tables), PixelCoding::jpeg_huffman},
      {"lossless, after fill bytes", jpeg_head(0xC3, std::string("\xFF\xFF", 2)), PixelCoding::jpeg_huffman},
      {"after restart and TEM markers", jpeg_head(0xC2, std::string("\xFF\xD0\xFF\x01\xFF\xD7", 6)),
       PixelCoding::jpeg_huffman},
      {"after stray bytes", jpeg_head(0xC0, std::string("\x00\x00\x12", 3) + tables), PixelCoding::jpeg_huffman},
      {"extended arithmetic", jpeg_head(0xC9), PixelCoding::unbounded},
      {"progressive arithmetic", jpeg_head(0xCA, tables), PixelCoding::unbounded},
      {"differential arithmetic", jpeg_head(0xCD), PixelCoding::unbounded},
      {"a scan before any frame", std::string("\xFF\xD8\xFF\xDA\x00\x02", 6), PixelCoding::unbounded},
      {"a segment running past the end", std::string("\xFF\xD8\xFF\xE1\xFF\xF0", 6), PixelCoding::unbounded},
      {"no marker where one belongs", std::string("\xFF\xD8\x00\xC0\x00\x02", 6), PixelCoding::unbounded},
  };
  for (const auto& c : cases) EXPECT_EQ(jpeg_pixel_coding(c.bytes), c.coding) << c.name;
}

TEST(ImageDataBounds, APictureFitsWithinTheCapAndItsCodingsGreatestExpansion) {
  // Equality fits: 1,032 × 100 pixels at 8 bits are 825,600 bits, just what 100 deflate bytes can
  // make, and one more column is refused. For LZW 4,400 bytes make at most 4,400 × 3,641 × 8 =
  // 128,163,200 bits, enough for 118,810,000 pixels at one bit but not at 24. The sides of 2^32
  // would multiply to zero in 64 bits, so they pass unless the cap is tested by division first.
  const struct {
    uint64_t width, height;
    uint32_t bits;
    PixelCoding coding;
    uint64_t file_bytes;
    bool fits;
  } cases[] = {
      {1'032, 100, 8, PixelCoding::deflate, 100, true},
      {1'033, 100, 8, PixelCoding::deflate, 100, false},
      {1'032 * 8, 100, 1, PixelCoding::deflate, 100, true},
      {512, 1'000, 1, PixelCoding::jpeg_huffman, 1'000, true},
      {513, 1'000, 1, PixelCoding::jpeg_huffman, 1'000, false},
      {10'900, 10'900, 24, PixelCoding::stored, 2'122, false},
      {10'900, 10'900, 1, PixelCoding::lzw, 4'400, true},  // a one-bit page, nearly all white
      {10'900, 10'900, 24, PixelCoding::lzw, 4'400, false},
      {10'900, 10'900, 128, PixelCoding::lzw, 4'400, false},  // RGBA of 32-bit floats
      {10'900, 10'900, 32, PixelCoding::unbounded, 58, true},
      {12'000, 10'000, 32, PixelCoding::unbounded, 58, true},  // the cap at four bytes a pixel
      {12'000, 10'000, 33, PixelCoding::unbounded, 58, false},
      {10'900, 10'900, 128, PixelCoding::unbounded, 5'604, false},  // float RGBA: sixteen bytes a pixel
      {12'000, 10'001, 1, PixelCoding::unbounded, 58, false},  // over the cap
      {uint64_t{1} << 32, uint64_t{1} << 32, 1, PixelCoding::unbounded, 58, false},
      {0, 70'000, 8, PixelCoding::stored, 1, true},  // nothing to allocate: the codec's own refusal
  };
  for (const auto& c : cases) {
    EXPECT_EQ(picture_fits_file(c.width, c.height, c.bits, c.coding, c.file_bytes), c.fits)
        << c.width << "×" << c.height << " at " << c.bits;
  }
}

}  // namespace
}  // namespace quorvel
