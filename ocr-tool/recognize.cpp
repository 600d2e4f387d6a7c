#include "recognize.h"

#include <leptonica/allheaders.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "bitmap_read.h"
#include "pdf_reader.h"
#include "picture_signs.h"
#include "render_scale.h"
#include "upright.h"
#include "understand/image/exif_orientation.h"
#include "understand/image/heif_conversion.h"
#include "understand/image/image_size.h"
#include "util/image_data_bounds.h"
#include "util/png_chunk_bounds.h"

namespace quorvel_ocr {
namespace {

// The loaded engine, or null when its language data could not be loaded.
tesseract::TessBaseAPI* engine() {
  static std::unique_ptr<tesseract::TessBaseAPI> api = [] {
    auto loaded = std::make_unique<tesseract::TessBaseAPI>();
    if (loaded->Init(nullptr, "eng") != 0) return std::unique_ptr<tesseract::TessBaseAPI>();
    loaded->SetPageSegMode(tesseract::PSM_AUTO);
    return loaded;
  }();
  return api.get();
}

// Reads the recognised lines of the image already given to the engine.
std::vector<std::string> recognised_lines(tesseract::TessBaseAPI& api) {
  std::vector<std::string> lines;
  if (api.Recognize(nullptr) != 0) return lines;
  std::unique_ptr<tesseract::ResultIterator> it(api.GetIterator());
  if (!it) return lines;
  do {
    std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
    if (!text) continue;
    std::string line(text.get());
    while (!line.empty() && (line.back() == '\n' || line.back() == ' ')) line.pop_back();
    if (!line.empty()) lines.push_back(std::move(line));
  } while (it->Next(tesseract::RIL_TEXTLINE));
  return lines;
}

// An ISO base media file: a HEIC, HEIF or AVIF picture (or a film, which its converter refuses).
bool is_iso_media(std::string_view bytes) { return bytes.size() >= 8 && bytes.substr(4, 4) == "ftyp"; }

// The engine's reader tells a WebP file but not which of its two codings it holds. A HEIF or AVIF
// picture reaches it converted to PNG.
ImageCoding coding_of(const Pix* pix, std::string_view head) {
  if (is_iso_media(head)) return ImageCoding::Lossy;
  switch (pixGetInputFormat(pix)) {
    case IFF_WEBP:
      return webp_coding(head);
    case IFF_JFIF_JPEG:
    case IFF_TIFF_JPEG:
    case IFF_JP2:
      return ImageCoding::Lossy;
    default:
      return ImageCoding::Lossless;
  }
}

ImageFacts facts_of(const Pix* pix, const char* path, std::string_view bytes) {
  const std::string_view head = bytes.substr(0, kPictureSignsReadLimit);
  const std::string_view name = std::string_view(path).substr(std::string_view(path).rfind('/') + 1);
  return {pixGetWidth(pix), pixGetHeight(pix), coding_of(pix, head),
          named_as_screenshot(name) || marked_as_screenshot(head)};
}

// A TIFF the engine's reader calls plain, by its own tag: stored, or Adobe's deflate. Any other
// (one the library may not decode, and would answer with a blank picture of the stated size, a
// BigTIFF) is not read.
std::optional<quorvel::PixelCoding> plain_tiff_coding(std::string_view bytes) {
  switch (tiff_compression(bytes).value_or(0)) {
    case 1: return quorvel::PixelCoding::stored;
    case 32946: return quorvel::PixelCoding::deflate;
    default: return std::nullopt;
  }
}

// A BMP's rows are stored, or coded in runs (compression 1 and 2), which can state any size.
quorvel::PixelCoding bitmap_coding(std::string_view bytes) {
  const uint32_t compression = bytes.size() >= 34 ? number_at(bytes, 30, 4, true) : 0;
  return compression == 1 || compression == 2 ? quorvel::PixelCoding::unbounded : quorvel::PixelCoding::stored;
}

// What a run-length BMP's decoding holds a pixel: the decoder's RGBA picture and the engine's copy.
constexpr uint32_t kRunLengthBitmapBits = 64;

// How a format the engine's reader told codes its pixels, as far as how many a file can hold goes;
// none for a format the program never hands over (JPEG 2000, the engine's own), which is not read.
// The reader names a TIFF compression it has no name for (Adobe's deflate among them) as plain
// TIFF, so plain TIFF is told by its own tag.
std::optional<quorvel::PixelCoding> pixel_coding(l_int32 format, std::string_view bytes) {
  switch (format) {
    case IFF_PNG:
    case IFF_TIFF_ZIP: return quorvel::PixelCoding::deflate;
    case IFF_JFIF_JPEG: return quorvel::jpeg_pixel_coding(bytes);
    case IFF_GIF:
    case IFF_TIFF_LZW: return quorvel::PixelCoding::lzw;
    case IFF_PNM: return quorvel::PixelCoding::stored;
    case IFF_TIFF_PACKBITS: return quorvel::PixelCoding::packbits;
    case IFF_TIFF: return plain_tiff_coding(bytes);
    case IFF_TIFF_RLE:
    case IFF_TIFF_G3:
    case IFF_TIFF_G4:
    case IFF_TIFF_JPEG:
    case IFF_WEBP: return quorvel::PixelCoding::unbounded;
    case IFF_BMP: return bitmap_coding(bytes);
    default: return std::nullopt;
  }
}

// The bits a pixel the bound counts: a Huffman JPEG's blocks as one-bit pixels, and what the
// libraries hold while they decode an arithmetic JPEG or a WebP (which the engine also copies).
uint32_t bits_held(l_int32 format, quorvel::PixelCoding coding, l_int32 depth, l_int32 samples) {
  const uint32_t stated = uint32_t(std::max(depth, 1)) * uint32_t(std::max(samples, 1));
  if (format == IFF_JFIF_JPEG) {
    return coding == quorvel::PixelCoding::unbounded ? quorvel::arithmetic_jpeg_bits(uint32_t(std::max(samples, 1))) : 1;
  }
  if (format == IFF_BMP && coding == quorvel::PixelCoding::unbounded) return kRunLengthBitmapBits;
  return format == IFF_WEBP ? quorvel::kLosslessWebpBits : stated;
}

// Whether the picture the header states is within the cap and what the file can hold, judged
// before anything is decoded. The engine reads a GIF's or a BMP's header by decoding the whole
// picture, so their sizes are read here.
bool stated_picture_fits(std::string_view bytes) {
  l_int32 format = IFF_UNKNOWN, width = 0, height = 0, depth = 0, samples = 1, colormap = 0;
  if (bytes.starts_with("GIF8") && bytes.size() >= 10) {
    format = IFF_GIF;
    depth = 8;
    width = l_int32(number_at(bytes, 6, 2, true));
    height = l_int32(number_at(bytes, 8, 2, true));
  } else if (bytes.starts_with("BM") && bytes.size() >= 30) {
    format = IFF_BMP;
    width = l_int32(number_at(bytes, 18, 4, true));
    height = l_int32(number_at(bytes, 22, 4, true));  // negative for rows stored top down
    depth = l_int32(number_at(bytes, 28, 2, true));
  } else if (pixReadHeaderMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size(), &format, &width, &height,
                              &depth, &samples, &colormap) != 0) {
    return false;
  }
  const uint64_t rows = height < 0 ? -int64_t(height) : height;
  const auto coding = pixel_coding(format, bytes);
  if (!coding || width < 0) return false;
  return quorvel::picture_fits_file(uint64_t(width), rows, bits_held(format, *coding, depth, samples), *coding,
                                    bytes.size());
}

// The PNG its converter makes of the HEIF or AVIF picture at `path`; none when its header states
// more than the cap, or it cannot be converted.
std::optional<std::string> converted_picture(const char* path, std::string_view bytes) {
  const auto size = quorvel::read_image_size(bytes);
  if (size && uint64_t(size->width) * size->height > quorvel::kMaxImagePixels) return std::nullopt;
  const auto converted = quorvel::convert_heif_picture(path, quorvel::HeifConverter{});
  if (!converted) return std::nullopt;
  return read_regular_file(converted->png().c_str());
}

// The decoded picture: a BMP by the image tools' decoder, any other by the engine's reader.
Pix* decode(std::string_view bytes) {
  if (bytes.starts_with("BM")) return read_bitmap(bytes);
  return pixReadMem(reinterpret_cast<const l_uint8*>(bytes.data()), bytes.size());
}

// The image read from `path`, upright and scaled to what recognition of its kind of picture needs
// (see image_scale); null when it cannot be read. A PNG with a chunk longer than the file, and a
// picture over the cap or over what its file can hold, are refused before the image library
// allocates what they state; a HEIF or AVIF picture over the cap before it is converted.
Pix* read_for_recognition(const char* path) {
  const auto bytes = read_regular_file(path);
  if (!bytes) return nullptr;
  const auto pixels = is_iso_media(*bytes) ? converted_picture(path, *bytes) : bytes;
  if (!pixels || !quorvel::png_chunks_fit(*pixels) || !stated_picture_fits(*pixels)) return nullptr;
  Pix* pix = decode(*pixels);
  if (!pix) return nullptr;
  pix = turn_upright(pix, quorvel::stated_exif_orientation(*pixels));
  const double scale = image_scale(facts_of(pix, path, *bytes));
  if (scale >= 1) return pix;
  Pix* smaller = pixScale(pix, static_cast<float>(scale), static_cast<float>(scale));
  if (!smaller) return pix;
  pixDestroy(&pix);
  return smaller;
}

}  // namespace

std::vector<std::string> recognize_image_file(const char* path) {
  Pix* pix = read_for_recognition(path);
  if (!pix) return {};
  tesseract::TessBaseAPI* api = engine();
  if (!api) {
    pixDestroy(&pix);
    return {};
  }
  api->SetImage(pix);
  auto lines = recognised_lines(*api);
  api->Clear();
  pixDestroy(&pix);
  return lines;
}

std::vector<std::string> recognize_gray(const unsigned char* pixels, int width, int height, int stride, int dpi) {
  tesseract::TessBaseAPI* api = engine();
  if (!api) return {};
  api->SetImage(pixels, width, height, 1, stride);
  api->SetSourceResolution(dpi);
  auto lines = recognised_lines(*api);
  api->Clear();
  return lines;
}

std::string join_lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) joined += '\n';
    joined += lines[i];
  }
  return joined;
}

}  // namespace quorvel_ocr
