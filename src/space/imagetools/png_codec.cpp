// PNG through libpng's full interface (the simplified one cannot keep 16-bit samples as stored).
// libpng's errors jump back here; 16-bit samples are kept in native byte order.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "space/imagetools/image_codecs.h"

namespace quorvel {
namespace {

// One PngIo serves a single decode or encode. It is both libpng's error pointer and its I/O
// pointer, so the callbacks below all reach the same state: `in` and `at` for reading, `out` for
// writing, `message` for the failure text.
struct PngIo {
  std::string_view in;
  size_t at = 0;
  std::string out;
  std::string message;
};

// libpng requires that an error handler does not return. The text is copied into PngIo before the
// jump, because the setjmp branch that the jump lands in answers with `io.message`.
void report_error(png_structp png, png_const_charp message) {
  static_cast<PngIo*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}
void ignore_warning(png_structp, png_const_charp) {}

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  // `at` never passes the end of `in`, so the subtraction cannot wrap. With 10 bytes in hand and
  // `at` at 8, a request for 4 finds only 2 left and ends the decode.
  if (io->in.size() - io->at < length) png_error(png, "file cut short");
  std::memcpy(data, io->in.data() + io->at, length);
  io->at += length;
}
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<PngIo*>(png_get_io_ptr(png))->out.append(reinterpret_cast<const char*>(data), length);
}
// The output collects in a string in memory, so there is nothing to flush.
void flush_nothing(png_structp) {}

// PNG stores 16-bit samples with the high byte first. Only hosts that keep the low byte of 1 at
// the lowest address need libpng to swap them.
bool little_endian() {
  const uint16_t one = 1;
  return *reinterpret_cast<const uint8_t*>(&one) == 1;
}

}  // namespace

Result<Raster> decode_png(std::string_view bytes) {
  PngIo io{bytes};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, report_error, ignore_warning);
  png_infop info = png_create_info_struct(png);
  // The raster lives on the heap behind a volatile pointer, so the error branch can still read the
  // pointer after a jump and delete what it holds.
  Raster* volatile image = new Raster;
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_read_struct(&png, &info, nullptr);
    delete image;
    return fail(io.message);
  }
  png_set_read_fn(png, &io, read_bytes);
  // Raises libpng's own limits on each side, which leaves the pixel count below to decide what is
  // too large.
  png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
  png_read_info(png, info);
  // Widened to 64 bits before multiplying: 70000 by 70000 is 4.9 billion, which would wrap in 32
  // bits. The check runs before make_raster, so a huge header costs no pixel memory.
  if (uint64_t(png_get_image_width(png, info)) * png_get_image_height(png, info) > kMaxImagePixels)
    png_error(png, "image too large");
  png_set_expand(png);  // palette to RGB(A), low grey to 8 bits, tRNS to alpha
  if (png_get_bit_depth(png, info) == 16 && little_endian()) png_set_swap(png);
  png_set_interlace_handling(png);
  // Fixes the transforms requested above, so they must all come before it. From here the getters
  // describe the output: a palette image with transparency now reports 4 channels instead of 1.
  png_read_update_info(png, info);
  const int channels = png_get_channels(png, info);
  const int depth = png_get_bit_depth(png, info);
  *image = make_raster(png_get_image_width(png, info), png_get_image_height(png, info), channels,
                       depth == 16 ? Sample::u16 : Sample::u8);
  // libpng writes straight into the raster through these row pointers. Having every row at hand
  // also lets it fill an interlaced image over several passes.
  std::vector<png_bytep> rows(image->height);
  for (uint32_t y = 0; y < image->height; ++y) rows[y] = &image->data[y * image->row_bytes()];
  png_read_image(png, rows.data());
  png_destroy_read_struct(&png, &info, nullptr);
  Raster out = std::move(*image);
  delete image;
  return out;
}

namespace {

// Runs `fill` between a write struct's set-up and its end; answers the file or libpng's error.
template <typename Fill>
Result<std::string> write_png(int level, Fill fill) {
  PngIo io;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, report_error, ignore_warning);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return fail(io.message);
  }
  png_set_write_fn(png, &io, write_bytes, flush_nothing);
  png_set_compression_level(png, level);
  // `fill` runs while the setjmp above is active, so a libpng error inside it also ends in the
  // clean-up branch. It must write the header and every row, since png_write_end follows directly.
  fill(png, info);
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return std::move(io.out);
}

}  // namespace

Result<std::string> encode_png(const Raster& image, int level) {
  if (image.sample == Sample::f32) return fail("PNG cannot store floating-point samples");
  // Indexed by the channel count, 1 to 4; slot 0 is only there to shift the others into place.
  static const int kColourTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
  return write_png(level, [&image](png_structp png, png_infop info) {
    const int depth = image.sample == Sample::u16 ? 16 : 8;
    png_set_IHDR(png, info, image.width, image.height, depth, kColourTypes[image.channels], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // Set after the header is written and before the first row. libpng swaps in its own copy of
    // each row, so the const raster stays unchanged despite the cast below.
    if (depth == 16 && little_endian()) png_set_swap(png);
    for (uint32_t y = 0; y < image.height; ++y)
      png_write_row(png, const_cast<png_bytep>(&image.data[y * image.row_bytes()]));
  });
}

Result<std::string> encode_indexed_png(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                       const std::vector<uint8_t>& palette_rgba) {
  return write_png(9, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    // The palette holds four bytes per colour, so 12 bytes make 3 entries. PNG wants them apart:
    // the colours in PLTE, the alphas in tRNS.
    const size_t count = palette_rgba.size() / 4;
    std::vector<png_color> colours(count);
    std::vector<png_byte> alphas(count);
    bool translucent = false;
    for (size_t i = 0; i < count; ++i) {
      colours[i] = {palette_rgba[i * 4], palette_rgba[i * 4 + 1], palette_rgba[i * 4 + 2]};
      alphas[i] = palette_rgba[i * 4 + 3];
      translucent |= alphas[i] != 255;
    }
    png_set_PLTE(png, info, colours.data(), int(count));
    // A fully opaque palette gets no tRNS chunk; a single alpha below 255 is enough to write one
    // for the whole palette.
    if (translucent) png_set_tRNS(png, info, alphas.data(), int(count), nullptr);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&indices[size_t(y) * width]));
  });
}

}  // namespace quorvel
