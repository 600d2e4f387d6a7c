#include "understand/image/image_size.h"

#include <array>
#include <cstdlib>

#include "understand/image/heif_items.h"
#include "understand/image/iso_boxes.h"
#include "understand/image/jpeg_segments.h"
#include "understand/image/tiff_directory.h"
#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

constexpr auto kBig = ByteOrder::Big;
constexpr auto kLittle = ByteOrder::Little;

std::optional<PixelSize> nonzero(std::optional<uint32_t> width, std::optional<uint32_t> height) {
  if (!width || !height || *width == 0 || *height == 0) return std::nullopt;
  return PixelSize{*width, *height};
}

std::optional<PixelSize> png_size(std::string_view bytes) {
  if (!has_bytes_at(bytes, 12, "IHDR"sv)) return std::nullopt;
  return nonzero(read_u32(bytes, 16, kBig), read_u32(bytes, 20, kBig));
}

// Start-of-frame markers: C0 to CF except DHT (C4), JPG (C8) and DAC (CC).
bool is_start_of_frame(uint8_t marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::optional<PixelSize> jpeg_size(std::string_view bytes) {
  JpegSegments segments(bytes);
  while (const auto segment = segments.next()) {
    if (!is_start_of_frame(segment->marker)) continue;
    // Sample precision, then height and width.
    return nonzero(read_u16(segment->body, 3, kBig), read_u16(segment->body, 1, kBig));
  }
  return std::nullopt;
}

std::optional<PixelSize> gif_size(std::string_view bytes) {
  return nonzero(read_u16(bytes, 6, kLittle), read_u16(bytes, 8, kLittle));
}

std::optional<PixelSize> bmp_size(std::string_view bytes) {
  constexpr size_t kInfoHeaderAt = 14;
  constexpr uint32_t kCoreHeaderSize = 12;  // the OS/2 header with 16-bit sizes
  const auto header_size = read_u32(bytes, kInfoHeaderAt, kLittle);
  if (!header_size) return std::nullopt;
  if (*header_size == kCoreHeaderSize) return nonzero(read_u16(bytes, 18, kLittle), read_u16(bytes, 20, kLittle));
  const auto width = read_u32(bytes, 18, kLittle);
  const auto height = read_u32(bytes, 22, kLittle);
  if (!width || !height || static_cast<int32_t>(*width) <= 0) return std::nullopt;
  // A negative height marks a top-down bitmap.
  return nonzero(*width, static_cast<uint32_t>(std::abs(static_cast<int64_t>(static_cast<int32_t>(*height)))));
}

std::optional<PixelSize> tiff_size(std::string_view bytes) {
  constexpr uint16_t kImageWidth = 256;
  constexpr uint16_t kImageLength = 257;
  const auto tiff = TiffBlock::open(bytes);
  if (!tiff) return std::nullopt;
  const uint32_t ifd0 = tiff->first_directory();
  return nonzero(tiff->number(ifd0, kImageWidth), tiff->number(ifd0, kImageLength));
}

// The first chunk after "RIFF....WEBP" says which of the three layouts the file has.
std::optional<PixelSize> webp_size(std::string_view bytes) {
  constexpr size_t kChunkData = 20;
  if (!has_bytes_at(bytes, 0, "RIFF"sv)) return std::nullopt;
  if (has_bytes_at(bytes, 12, "VP8 "sv) && has_bytes_at(bytes, kChunkData + 3, "\x9D\x01\x2A"sv)) {
    const auto width = read_u16(bytes, kChunkData + 6, kLittle);
    const auto height = read_u16(bytes, kChunkData + 8, kLittle);
    if (!width || !height) return std::nullopt;
    return nonzero(*width & 0x3FFF, *height & 0x3FFF);
  }
  if (has_bytes_at(bytes, 12, "VP8L"sv) && has_bytes_at(bytes, kChunkData, "\x2F"sv)) {
    const auto bits = read_u32(bytes, kChunkData + 1, kLittle);
    if (!bits) return std::nullopt;
    return nonzero((*bits & 0x3FFF) + 1, ((*bits >> 14) & 0x3FFF) + 1);
  }
  if (has_bytes_at(bytes, 12, "VP8X"sv)) {
    const auto width = read_u24(bytes, kChunkData + 4, kLittle);
    const auto height = read_u24(bytes, kChunkData + 7, kLittle);
    if (!width || !height) return std::nullopt;
    return nonzero(*width + 1, *height + 1);
  }
  return std::nullopt;
}

// An icon holds several pictures; the largest one is the icon's size. A width or height byte of
// 0 means 256.
std::optional<PixelSize> ico_size(std::string_view bytes) {
  constexpr size_t kFirstEntry = 6;
  constexpr size_t kEntrySize = 16;
  const auto count = read_u16(bytes, 4, kLittle);
  if (!count || !bytes_at(bytes, kFirstEntry, size_t{*count} * kEntrySize)) return std::nullopt;
  const auto side = [](char byte) { return byte == 0 ? 256u : static_cast<unsigned char>(byte); };
  std::optional<PixelSize> largest;
  for (size_t at = kFirstEntry; at < kFirstEntry + size_t{*count} * kEntrySize; at += kEntrySize) {
    const PixelSize size{side(bytes[at]), side(bytes[at + 1])};
    if (!largest || uint64_t{size.width} * size.height > uint64_t{largest->width} * largest->height) largest = size;
  }
  return largest;
}

uint64_t area(const std::optional<PixelSize>& size) { return size ? uint64_t{size->width} * size->height : 0; }

// The size a grid or an overlay states in its own data, at which it is built whatever its "ispe"
// says: after the version and flags (and a grid's rows and columns, an overlay's four 16-bit fill
// values), a width and a height of 32 bits when flag 1 is set, else of 16.
std::optional<PixelSize> derived_picture_size(std::string_view bytes, std::string_view meta, uint32_t item) {
  const auto type = heif_item_type(meta, item);
  const size_t size_at = type == "grid" ? 4 : type == "iovl" ? 10 : 0;
  const auto data = size_at ? heif_item_data(bytes, meta, item) : std::nullopt;
  if (!data || data->size() < 2) return std::nullopt;
  if ((static_cast<uint8_t>((*data)[1]) & 1) == 0) {
    return nonzero(read_u16(*data, size_at, kBig), read_u16(*data, size_at + 2, kBig));
  }
  return nonzero(read_u32(*data, size_at, kBig), read_u32(*data, size_at + 4, kBig));
}

// HEIF and AVIF give each picture's size in an "ispe" property; the primary item's is the
// image's (tiles and thumbnails have their own), unless it is a grid or an overlay that states a
// larger one in its data.
std::optional<PixelSize> heif_size(std::string_view bytes) {
  const auto meta = heif_meta_children(bytes);
  const auto primary = meta ? heif_primary_item(*meta) : std::nullopt;
  if (!primary) return std::nullopt;
  const auto extents = heif_item_property(*meta, *primary, "ispe");
  // The extents follow a version and flags.
  const auto stated = extents ? nonzero(read_u32(*extents, 4, kBig), read_u32(*extents, 8, kBig)) : std::nullopt;
  const auto derived = derived_picture_size(bytes, *meta, *primary);
  return area(derived) > area(stated) ? derived : stated;
}

struct SizeReader {
  std::string_view magic;
  size_t magic_at;
  std::optional<PixelSize> (*read)(std::string_view bytes);
};

constexpr std::array kSizeReaders = {
    SizeReader{"\x89PNG\r\n\x1a\n"sv, 0, png_size},
    SizeReader{"\xFF\xD8"sv, 0, jpeg_size},
    SizeReader{"GIF8"sv, 0, gif_size},
    SizeReader{"BM"sv, 0, bmp_size},
    SizeReader{"II*\0"sv, 0, tiff_size},
    SizeReader{"MM\0*"sv, 0, tiff_size},
    SizeReader{"WEBP"sv, 8, webp_size},
    SizeReader{"\0\0\1\0"sv, 0, ico_size},
    SizeReader{"ftyp"sv, 4, heif_size},
};

}  // namespace

std::optional<PixelSize> read_image_size(std::string_view bytes) {
  for (const SizeReader& reader : kSizeReaders) {
    if (has_bytes_at(bytes, reader.magic_at, reader.magic)) return reader.read(bytes);
  }
  return std::nullopt;
}

}  // namespace quorvel
