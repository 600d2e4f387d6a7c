#include "understand/image/exif_block.h"

#include <algorithm>

#include "understand/image/heif_items.h"
#include "understand/image/iso_boxes.h"
#include "understand/image/jpeg_segments.h"
#include "understand/sniff/byte_reads.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

constexpr std::string_view kExifHeader = "Exif\0\0"sv;

std::string_view without_exif_header(std::string_view block) {
  return block.starts_with(kExifHeader) ? block.substr(kExifHeader.size()) : block;
}

std::optional<std::string_view> jpeg_exif(std::string_view image) {
  constexpr uint8_t kApp1 = 0xE1;
  JpegSegments segments(image);
  while (const auto segment = segments.next()) {
    if (segment->marker == kApp1 && segment->body.starts_with(kExifHeader)) return without_exif_header(segment->body);
  }
  return std::nullopt;
}

// How a chunked format (PNG, RIFF) lays out its chunks: an eight-byte header holding a 32-bit
// length and a four-character type, the data, then a trailer or padding.
struct ChunkLayout {
  size_t first_chunk;
  size_t length_at;
  size_t type_at;
  ByteOrder order;
  size_t trailer;       // the PNG checksum
  bool padded_to_even;  // RIFF data is padded to an even length
};

constexpr ChunkLayout kPngChunks{8, 0, 4, ByteOrder::Big, 4, false};
constexpr ChunkLayout kRiffChunks{12, 4, 0, ByteOrder::Little, 0, true};

// The data of the first chunk of type `wanted` (cut by the end of the bytes).
std::optional<std::string_view> chunk_data(std::string_view file, const ChunkLayout& layout, std::string_view wanted) {
  constexpr size_t kHeaderSize = 8;
  for (size_t pos = layout.first_chunk;;) {
    const auto length = read_u32(file, pos + layout.length_at, layout.order);
    const auto type = bytes_at(file, pos + layout.type_at, 4);
    if (!length || !type) return std::nullopt;
    const size_t data_at = pos + kHeaderSize;
    if (*type == wanted) return file.substr(data_at, std::min<size_t>(*length, file.size() - data_at));
    const uint64_t next = uint64_t{data_at} + *length + layout.trailer + (layout.padded_to_even ? (*length & 1) : 0);
    if (next > file.size()) return std::nullopt;
    pos = static_cast<size_t>(next);
  }
}

std::optional<std::string_view> webp_exif(std::string_view image) {
  const auto data = chunk_data(image, kRiffChunks, "EXIF");
  if (!data) return std::nullopt;
  return without_exif_header(*data);  // some writers keep the JPEG-style header
}

std::optional<std::string_view> heif_exif(std::string_view image) {
  const auto meta = heif_meta_children(image);
  const auto item = meta ? heif_item_of_type(*meta, "Exif") : std::nullopt;
  const auto data = item ? heif_item_data(image, *meta, *item) : std::nullopt;
  if (!data) return std::nullopt;
  // The item opens with the offset of the TIFF header within the rest of it.
  const auto header_offset = read_u32(*data, 0, ByteOrder::Big);
  if (!header_offset || uint64_t{*header_offset} + 4 > data->size()) return std::nullopt;
  return data->substr(4 + *header_offset);
}

}  // namespace

std::optional<std::string_view> find_exif_block(std::string_view image) {
  if (has_bytes_at(image, 0, "II*\0"sv) || has_bytes_at(image, 0, "MM\0*"sv)) return image;
  if (has_bytes_at(image, 0, "\xFF\xD8"sv)) return jpeg_exif(image);
  if (has_bytes_at(image, 0, "\x89PNG\r\n\x1a\n"sv)) return chunk_data(image, kPngChunks, "eXIf");
  if (has_bytes_at(image, 0, "RIFF"sv) && has_bytes_at(image, 8, "WEBP"sv)) return webp_exif(image);
  if (has_bytes_at(image, 4, "ftyp"sv)) return heif_exif(image);
  return std::nullopt;
}

}  // namespace quorvel
