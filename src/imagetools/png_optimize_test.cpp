// The PNG optimiser: every kind of PNG comes back with exactly the same pixels, only the kept
// chunks survive, an animation stays animated, and bytes that are no PNG are refused.
#include "imagetools/png_optimize.h"

#include <gtest/gtest.h>

#include "imagetools/image_codecs.h"
#include "imagetools/png_chunks.h"
#include "imagetools/test_images.h"

namespace quorvel {
namespace {

using testing::patterned_raster;

// The pixels as RGBA values 0..1, whatever the layout they are stored in.
std::vector<float> rgba_values(const Raster& image) {
  std::vector<float> out;
  for (size_t i = 0; i < image.pixels(); ++i) {
    const bool grey = image.channels <= 2;
    // A grey sample is repeated for R, G and B, so a grey image and its RGB or palette form give
    // equal lists.
    for (int c = 0; c < 3; ++c) out.push_back(sample_at(image, i, grey ? 0 : c));
    out.push_back(image.has_alpha() ? sample_at(image, i, image.channels - 1) : 1.0f);
  }
  return out;
}

// The types in file order, so a test can check both presence and position. The input must split
// cleanly, since value() is taken unchecked.
std::vector<std::string> chunk_types(const std::string& png) {
  std::vector<std::string> types;
  const auto chunks = split_png_chunks(png);
  for (const auto& chunk : chunks.value()) types.push_back(chunk.type);
  return types;
}

std::string indexed_png(bool translucent) {
  std::vector<uint8_t> indices(30 * 20);
  // Five indices, 0 to 4, so the optimiser needs 4 bits a pixel. As 30 × 7 is a multiple of 5, i /
  // 30 is what shifts the pattern by one from row to row.
  for (size_t i = 0; i < indices.size(); ++i) indices[i] = uint8_t((i * 7 + i / 30) % 5);
  std::vector<uint8_t> palette{0, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, translucent ? uint8_t(100) : uint8_t(255),
                               0, 0, 255, translucent ? uint8_t(0) : uint8_t(255), 9, 9, 9, 255};
  return encode_indexed_png(30, 20, indices, palette).value();
}

TEST(PngOptimizeTest, PixelsSurviveExactlyForEveryLayout) {
  Raster opaque_rgba = patterned_raster(50, 30, 4);
  for (size_t i = 0; i < opaque_rgba.pixels(); ++i) opaque_rgba.data[i * 4 + 3] = 255;
  Raster wide_but_8_bit = patterned_raster(20, 10, 3, Sample::u16);
  // Copying one byte of each sample over the other gives values such as 0x1212, which reduce to 8
  // bits without loss whatever the machine's byte order.
  for (size_t i = 0; i < wide_but_8_bit.data.size(); i += 2) wide_but_8_bit.data[i] = wide_but_8_bit.data[i + 1];
  const struct {
    const char* name;
    std::string png;
  } cases[] = {
      {"palette", indexed_png(false)},
      {"palette with tRNS", indexed_png(true)},
      {"grey", encode_png(patterned_raster(40, 25, 1)).value()},
      {"grey with alpha", encode_png(patterned_raster(40, 25, 2)).value()},
      {"16-bit RGBA", encode_png(patterned_raster(20, 10, 4, Sample::u16)).value()},
      {"16-bit holding 8-bit values", encode_png(wide_but_8_bit).value()},
      {"RGBA", encode_png(patterned_raster(64, 48, 4)).value()},
      {"opaque RGBA", encode_png(opaque_rgba).value()},
      {"RGB", encode_png(patterned_raster(64, 48, 3)).value()},
  };
  for (const auto& c : cases) {
    auto optimized = optimize_png(c.png);
    // ASSERT leaves the test on failure, so the result is not dereferenced below when there is
    // none.
    ASSERT_TRUE(optimized.ok()) << c.name << ": " << optimized.error().message;
    auto before = decode_png(c.png), after = decode_png(*optimized);
    ASSERT_TRUE(after.ok()) << c.name << ": " << after.error().message;
    // The width needs its own check: 50 × 30 and 30 × 50 pixels would give lists of the same
    // length.
    EXPECT_EQ(after->width, before->width) << c.name;
    // Exact float equality holds across depths: 0x12 / 255 and 0x1212 / 65535 are the same
    // fraction, rounded once.
    EXPECT_EQ(rgba_values(*after), rgba_values(*before)) << c.name;
  }
}

TEST(PngOptimizeTest, ReductionsShrinkTheLayout) {
  Raster opaque_rgba = patterned_raster(50, 30, 4);
  for (size_t i = 0; i < opaque_rgba.pixels(); ++i) opaque_rgba.data[i * 4 + 3] = 255;
  const std::string optimized = optimize_png(encode_png(opaque_rgba).value()).value();
  // Byte 25 is the colour type: 8 bytes of signature, 4 of length, 4 of chunk type, then the tenth
  // byte of IHDR. The test rules out 6 instead of naming a type, since either RGB or a palette may
  // win.
  EXPECT_NE(optimized[25], 6) << "alpha that is always opaque is dropped";
  EXPECT_LT(optimized.size(), encode_png(opaque_rgba).value().size());
}

TEST(PngOptimizeTest, OnlyColourDisplayAndAnimationChunksAreKept) {
  std::string png = encode_png(patterned_raster(16, 16, 3)).value();
  const std::string tail = png.substr(png.size() - 12);
  std::string extra;
  // The explicit length of 14 keeps the zero byte between keyword and text; without it the string
  // would end after "Comment".
  append_png_chunk(extra, "tEXt", std::string("Comment\0secret", 14));
  append_png_chunk(extra, "pHYs", std::string("\0\0\x0b\x13\0\0\x0b\x13\x01", 9));
  append_png_chunk(extra, "eXIf", "II*\0");
  // find() lands on the chunk's type, and its 4-byte length field comes before that, so the extra
  // chunks go in ahead of both.
  const size_t idat = png.find("IDAT") - 4;
  png.insert(idat, extra);
  const auto types = chunk_types(optimize_png(png).value());
  EXPECT_EQ(std::count(types.begin(), types.end(), "pHYs"), 1);
  EXPECT_EQ(std::count(types.begin(), types.end(), "tEXt"), 0);
  EXPECT_EQ(std::count(types.begin(), types.end(), "eXIf"), 0);
}

TEST(PngOptimizeTest, AnAnimatedPngStaysAnimated) {
  const std::string still = encode_png(patterned_raster(8, 8, 4), 0).value();
  const auto chunks = split_png_chunks(still).value();
  std::string apng("\x89PNG\r\n\x1A\n", 8);
  append_png_chunk(apng, "IHDR", chunks[0].data);
  append_png_chunk(apng, "acTL", std::string("\0\0\0\x02\0\0\0\0", 8));
  // An fcTL is 26 bytes: a sequence number (4), the frame's width and height taken from IHDR (8),
  // then offsets, delays, disposal and blending, here zero (14).
  const std::string frame_control = std::string("\0\0\0\0", 4) + chunks[0].data.substr(0, 8) + std::string(14, '\0');
  append_png_chunk(apng, "fcTL", frame_control);
  for (const auto& chunk : chunks)
    if (chunk.type == "IDAT") append_png_chunk(apng, "IDAT", chunk.data);
  std::string second_control = frame_control;
  // Sequence numbers are shared by fcTL and fdAT chunks: the controls take 0 and 1, so the fdAT
  // data below starts with 2.
  second_control[3] = 1;
  append_png_chunk(apng, "fcTL", second_control);
  for (const auto& chunk : chunks)
    if (chunk.type == "IDAT") append_png_chunk(apng, "fdAT", std::string("\0\0\0\x02", 4) + chunk.data);
  append_png_chunk(apng, "IEND", "");

  auto optimized = optimize_png(apng);
  ASSERT_TRUE(optimized.ok()) << optimized.error().message;
  // The full order matters: the first fcTL must stay before IDAT, and the second directly before
  // the fdAT it describes.
  EXPECT_EQ(chunk_types(*optimized), (std::vector<std::string>{"IHDR", "acTL", "fcTL", "IDAT", "fcTL", "fdAT", "IEND"}));
  EXPECT_LT(optimized->size(), apng.size());
  // Raw bytes can be compared here because the animation path leaves the 8-bit RGBA layout alone.
  EXPECT_EQ(decode_png(*optimized)->data, patterned_raster(8, 8, 4).data);
}

TEST(PngOptimizeTest, BytesThatAreNoPngAreRefused) {
  EXPECT_FALSE(optimize_png("GIF89a").ok());
  std::string damaged = encode_png(patterned_raster(8, 8, 3)).value();
  // XOR with a nonzero value is sure to change the byte, whatever it held.
  damaged[damaged.size() / 2] ^= 0x55;
  EXPECT_FALSE(optimize_png(damaged).ok());
}

}  // namespace
}  // namespace quorvel
