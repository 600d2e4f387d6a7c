// TIFF through libtiff over an in-memory stream. Decoding goes through libtiff's RGBA reader, which
// handles every photometric and compression scheme the library knows.
#include <algorithm>
#include <cstring>
#include <optional>

#include <tiffio.h>

#include "imagetools/image_codecs.h"

namespace quorvel {
namespace {

struct MemoryStream {
  std::string data;
  uint64_t at = 0;
};

tmsize_t stream_read(thandle_t handle, void* buffer, tmsize_t size) {
  auto* s = static_cast<MemoryStream*>(handle);
  const uint64_t n = s->at >= s->data.size() ? 0 : std::min<uint64_t>(size, s->data.size() - s->at);
  std::memcpy(buffer, s->data.data() + s->at, n);
  s->at += n;
  return tmsize_t(n);
}
tmsize_t stream_write(thandle_t handle, void* buffer, tmsize_t size) {
  auto* s = static_cast<MemoryStream*>(handle);
  if (s->data.size() < s->at + size) s->data.resize(s->at + size);
  std::memcpy(s->data.data() + s->at, buffer, size);
  s->at += size;
  return size;
}
toff_t stream_seek(thandle_t handle, toff_t offset, int whence) {
  auto* s = static_cast<MemoryStream*>(handle);
  s->at = whence == SEEK_SET ? offset : whence == SEEK_CUR ? s->at + offset : s->data.size() + offset;
  return s->at;
}
int stream_close(thandle_t) { return 0; }
toff_t stream_size(thandle_t handle) { return static_cast<MemoryStream*>(handle)->data.size(); }
int no_map(thandle_t, void**, toff_t*) { return 0; }
void no_unmap(thandle_t, void*, toff_t) {}

TIFF* open_stream(MemoryStream& stream, const char* mode) {
  return TIFFClientOpen("memory", mode, &stream, stream_read, stream_write, stream_seek, stream_close, stream_size,
                        no_map, no_unmap);
}

// libtiff reports through handlers; the image tools keep quiet and use the return values.
void silence_libtiff() {
  static const bool once = [] {
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    return true;
  }();
  (void)once;
}

constexpr const char* kDamaged = "TIFF data is damaged or uses an unsupported layout";

// The samples of a TIFF's first picture, and whether they are read as stored: grey and RGB(A) files
// of 8, 16 or 32-bit float samples in strips (alpha kept exact); anything else goes through
// libtiff's RGBA reader, which premultiplies alpha.
struct SampleLayout {
  uint16_t bits = 1;
  uint16_t samples = 1;
  bool stored = false;
};

SampleLayout sample_layout(TIFF* tiff) {
  uint16_t photometric = 0, planar = PLANARCONFIG_CONTIG, format = SAMPLEFORMAT_UINT;
  SampleLayout layout;
  TIFFGetField(tiff, TIFFTAG_PHOTOMETRIC, &photometric);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_PLANARCONFIG, &planar);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_BITSPERSAMPLE, &layout.bits);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLESPERPIXEL, &layout.samples);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_SAMPLEFORMAT, &format);
  const uint16_t bits = layout.bits, samples = layout.samples;
  const bool grey = photometric == PHOTOMETRIC_MINISBLACK && (samples == 1 || samples == 2);
  const bool colour = photometric == PHOTOMETRIC_RGB && (samples == 3 || samples == 4);
  const bool known_sample = (format == SAMPLEFORMAT_UINT && (bits == 8 || bits == 16)) ||
                            (format == SAMPLEFORMAT_IEEEFP && bits == 32);
  layout.stored = (grey || colour) && known_sample && planar == PLANARCONFIG_CONTIG && !TIFFIsTiled(tiff);
  return layout;
}

// The picture read as stored; none when its layout is not (see above). The picture is allocated
// once its first row has decoded: a coding that states any size in a few bytes (ZSTD, LZMA) shows
// damaged data there, before the whole picture is asked for.
std::optional<Result<Raster>> read_as_stored(TIFF* tiff, uint32_t width, uint32_t height) {
  const SampleLayout layout = sample_layout(tiff);
  if (!layout.stored) return std::nullopt;
  const uint16_t bits = layout.bits, samples = layout.samples;
  const Sample sample = bits == 8 ? Sample::u8 : bits == 16 ? Sample::u16 : Sample::f32;
  Raster first_row = make_raster(width, 1, samples, sample);
  if (size_t(TIFFScanlineSize(tiff)) != first_row.row_bytes()) return std::nullopt;
  if (TIFFReadScanline(tiff, first_row.data.data(), 0, 0) < 0) return Result<Raster>(fail(kDamaged));
  Raster image = make_raster(width, height, samples, sample);
  std::copy(first_row.data.begin(), first_row.data.end(), image.data.begin());
  for (uint32_t y = 1; y < height; ++y)
    if (TIFFReadScanline(tiff, &image.data[y * image.row_bytes()], y, 0) < 0) return Result<Raster>(fail(kDamaged));
  uint16_t orientation = ORIENTATION_TOPLEFT;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ORIENTATION, &orientation);
  return Result<Raster>(apply_orientation(std::move(image), orientation));
}

// How a compression codes the pixels, as far as how many a file can hold goes.
PixelCoding pixel_coding(uint16_t compression) {
  switch (compression) {
    case COMPRESSION_NONE: return PixelCoding::stored;
    case COMPRESSION_PACKBITS: return PixelCoding::packbits;
    case COMPRESSION_LZW: return PixelCoding::lzw;
    case COMPRESSION_ADOBE_DEFLATE:
    case COMPRESSION_DEFLATE: return PixelCoding::deflate;
    default: return PixelCoding::unbounded;
  }
}

// Why the picture is refused before anything is decoded: over the cap, in a compression the
// library has no decoder for (it would answer a blank picture), or stating more pixel data than
// the file can hold; none when it may be read.
const char* refusal_before_reading(TIFF* tiff, uint32_t width, uint32_t height, size_t file_bytes) {
  if (!within_pixel_cap(width, height)) return "image too large";
  uint16_t compression = COMPRESSION_NONE;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_COMPRESSION, &compression);
  if (!TIFFIsCODECConfigured(compression)) return "a compression this reader cannot decode";
  const PixelCoding coding = pixel_coding(compression);
  const SampleLayout layout = sample_layout(tiff);
  const uint32_t bits = uint32_t(layout.bits) * layout.samples;
  if (coding == PixelCoding::unbounded) {
    // The RGBA reader holds a decoded strip, which may be the whole picture, beside its own.
    const uint32_t held = layout.stored ? bits : bits + 32;
    return picture_fits_file(width, height, held, coding, file_bytes) ? nullptr : "image too large";
  }
  return picture_fits_file(width, height, bits, coding, file_bytes) ? nullptr : kMoreImageDataThanFileHolds;
}

}  // namespace

Result<Raster> decode_tiff(std::string_view bytes) {
  silence_libtiff();
  MemoryStream stream{std::string(bytes)};
  TIFF* tiff = open_stream(stream, "r");
  if (!tiff) return fail("not a readable TIFF header");
  uint32_t width = 0, height = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  if (const char* refused = refusal_before_reading(tiff, width, height, bytes.size())) {
    TIFFClose(tiff);
    return fail(refused);
  }
  if (auto stored = read_as_stored(tiff, width, height)) {
    TIFFClose(tiff);
    if (!*stored) return stored->error();
    return std::move(**stored);
  }
  Raster image = make_raster(width, height, 4);
  // Stopping at the first strip that fails: else the picture is answered with it left blank.
  const bool read = TIFFReadRGBAImageOriented(tiff, width, height, reinterpret_cast<uint32_t*>(image.data.data()),
                                              ORIENTATION_TOPLEFT, 1);
  TIFFClose(tiff);
  if (!read) return fail(kDamaged);
  return image;  // ABGR words in memory are R, G, B, A bytes on little-endian machines
}

Result<std::string> encode_tiff(const Raster& image) {
  silence_libtiff();
  MemoryStream stream;
  TIFF* tiff = open_stream(stream, "w");
  if (!tiff) return fail("could not start a TIFF file");
  const int bits = int(image.sample_bytes() * 8);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, image.width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, image.height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, image.channels);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, bits);
  TIFFSetField(tiff, TIFFTAG_SAMPLEFORMAT, image.sample == Sample::f32 ? SAMPLEFORMAT_IEEEFP : SAMPLEFORMAT_UINT);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, image.channels <= 2 ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  if (image.has_alpha()) {
    const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
    TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
  }
  for (uint32_t y = 0; y < image.height; ++y) {
    if (TIFFWriteScanline(tiff, const_cast<uint8_t*>(&image.data[y * image.row_bytes()]), y, 0) < 0) {
      TIFFClose(tiff);
      return fail("could not write a TIFF row");
    }
  }
  TIFFClose(tiff);
  return std::move(stream.data);
}

}  // namespace quorvel
