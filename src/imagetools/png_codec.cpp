// PNG through libpng's full interface (the simplified one cannot keep 16-bit samples as stored).
// libpng's errors jump back here; 16-bit samples are kept in native byte order. What a file can
// make the reader allocate is bounded by what its bytes can hold: each chunk's stated length, and
// the image data's size, as the raster is made before the data is inflated.
#include <csetjmp>
#include <cstring>

#include <png.h>

#include "imagetools/image_codecs.h"
#include "util/image_data_bounds.h"
#include "util/png_chunk_bounds.h"

namespace quorvel {
namespace {

struct PngIo {
  std::string_view in;
  size_t at = 0;
  size_t next_chunk = 8;  // where the next chunk's length and type start, after the signature
  std::string out;
  std::string message;
};

void report_error(png_structp png, png_const_charp message) {
  static_cast<PngIo*>(png_get_error_ptr(png))->message = message;
  png_longjmp(png, 1);
}
void ignore_warning(png_structp, png_const_charp) {}

// libpng reads the file front to back, a chunk's length and type in one read: each chunk it comes
// to must lie in the file (png_chunk_bounds.h). Those after the image data are never read here.
void check_chunk_at(png_structp png, PngIo& io) {
  if (io.at != io.next_chunk || io.in.size() - io.at < 8) return;
  const auto end = png_chunk_end(io.in, io.at);
  if (!end) png_error(png, "chunk longer than the file");
  io.next_chunk = *end;
}

void read_bytes(png_structp png, png_bytep data, png_size_t length) {
  auto* io = static_cast<PngIo*>(png_get_io_ptr(png));
  check_chunk_at(png, *io);
  if (io->in.size() - io->at < length) png_error(png, "file cut short");
  std::memcpy(data, io->in.data() + io->at, length);
  io->at += length;
}
void write_bytes(png_structp png, png_bytep data, png_size_t length) {
  static_cast<PngIo*>(png_get_io_ptr(png))->out.append(reinterpret_cast<const char*>(data), length);
}
void flush_nothing(png_structp) {}

// Deflate writes at least two bits for a run of at most 258 bytes: no compressed stream inflates
// to more than 1,032 times its size (zlib's own figure).
constexpr uint64_t kMostInflatedPerByte = 1032;

// Whether the image data the header states (each row with its filter byte) fits into the file.
bool image_data_fits(png_structp png, png_infop info, size_t file_bytes) {
  const uint64_t stated = uint64_t(png_get_image_height(png, info)) * (uint64_t(png_get_rowbytes(png, info)) + 1);
  return stated / kMostInflatedPerByte <= file_bytes;
}

// libpng's own bounds for what ancillary chunks may hold and how many it keeps, set here so that no
// build of the library can loosen them.
constexpr png_alloc_size_t kMostChunkBytes = 8'000'000;
constexpr png_uint_32 kMostKeptChunks = 1000;

bool little_endian() {
  const uint16_t one = 1;
  return *reinterpret_cast<const uint8_t*>(&one) == 1;
}

// Runs one stretch of libpng calls; a libpng error jumps back here and answers false. The jump
// skips the frames of `step` and of libpng, so those hold no C++ object: every buffer is made
// before a step starts and every struct is freed after it ends.
template <typename Step>
bool libpng_step(png_structp png, const Step& step) {
  if (setjmp(png_jmpbuf(png))) return false;
  step();
  return true;
}

struct ReadStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~ReadStructs() { png_destroy_read_struct(&png, &info, nullptr); }
};

struct WriteStructs {
  png_structp png = nullptr;
  png_infop info = nullptr;
  ~WriteStructs() { png_destroy_write_struct(&png, &info); }
};

// Runs `fill` between a write struct's set-up and its end; answers the file or libpng's error.
template <typename Fill>
Result<std::string> write_png(int level, const Fill& fill) {
  PngIo io;
  WriteStructs write;
  write.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &io, report_error, ignore_warning);
  if (write.png) write.info = png_create_info_struct(write.png);
  if (!write.info) return fail("out of memory");
  const bool ok = libpng_step(write.png, [&] {
    png_set_write_fn(write.png, &io, write_bytes, flush_nothing);
    png_set_compression_level(write.png, level);
    fill(write.png, write.info);
    png_write_end(write.png, write.info);
  });
  if (!ok) return fail(io.message);
  return std::move(io.out);
}

}  // namespace

Result<Raster> decode_png(std::string_view bytes) {
  PngIo io{bytes};
  ReadStructs read;
  read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &io, report_error, ignore_warning);
  if (read.png) read.info = png_create_info_struct(read.png);
  if (!read.info) return fail("out of memory");
  png_structp png = read.png;
  png_infop info = read.info;
  int passes = 1;
  const bool header = libpng_step(png, [&] {
    png_set_read_fn(png, &io, read_bytes);
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_set_chunk_malloc_max(png, kMostChunkBytes);
    png_set_chunk_cache_max(png, kMostKeptChunks);
    png_read_info(png, info);
    if (!within_pixel_cap(png_get_image_width(png, info), png_get_image_height(png, info))) png_error(png, "image too large");
    if (!image_data_fits(png, info, io.in.size())) png_error(png, kMoreImageDataThanFileHolds);
    png_set_expand(png);  // palette to RGB(A), low grey to 8 bits, tRNS to alpha
    if (png_get_bit_depth(png, info) == 16 && little_endian()) png_set_swap(png);
    passes = png_set_interlace_handling(png);
    png_read_update_info(png, info);
  });
  if (!header) return fail(io.message);
  const int depth = png_get_bit_depth(png, info);
  Raster image = make_raster(png_get_image_width(png, info), png_get_image_height(png, info), png_get_channels(png, info),
                             depth == 16 ? Sample::u16 : Sample::u8);
  uint8_t* const pixels = image.data.data();
  const size_t row_bytes = image.row_bytes();
  const uint32_t height = image.height;
  // Row by row into the raster: no table of row pointers, whatever the height.
  const bool rows = libpng_step(png, [&] {
    for (int pass = 0; pass < passes; ++pass)
      for (uint32_t y = 0; y < height; ++y) png_read_row(png, pixels + y * row_bytes, nullptr);
  });
  if (!rows) return fail(io.message);
  return image;
}

Result<std::string> encode_png(const Raster& image, int level) {
  if (image.sample == Sample::f32) return fail("PNG cannot store floating-point samples");
  static const int kColourTypes[] = {0, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA};
  return write_png(level, [&image](png_structp png, png_infop info) {
    const int depth = image.sample == Sample::u16 ? 16 : 8;
    png_set_IHDR(png, info, image.width, image.height, depth, kColourTypes[image.channels], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    if (depth == 16 && little_endian()) png_set_swap(png);
    for (uint32_t y = 0; y < image.height; ++y)
      png_write_row(png, const_cast<png_bytep>(&image.data[y * image.row_bytes()]));
  });
}

Result<std::string> encode_indexed_png(uint32_t width, uint32_t height, const std::vector<uint8_t>& indices,
                                       const std::vector<uint8_t>& palette_rgba) {
  const size_t count = palette_rgba.size() / 4;
  std::vector<png_color> colours(count);
  std::vector<png_byte> alphas(count);
  bool translucent = false;
  for (size_t i = 0; i < count; ++i) {
    colours[i] = {palette_rgba[i * 4], palette_rgba[i * 4 + 1], palette_rgba[i * 4 + 2]};
    alphas[i] = palette_rgba[i * 4 + 3];
    translucent |= alphas[i] != 255;
  }
  return write_png(9, [&](png_structp png, png_infop info) {
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_PLTE(png, info, colours.data(), int(count));
    if (translucent) png_set_tRNS(png, info, alphas.data(), int(count), nullptr);
    png_write_info(png, info);
    for (uint32_t y = 0; y < height; ++y) png_write_row(png, const_cast<png_bytep>(&indices[size_t(y) * width]));
  });
}

}  // namespace quorvel
