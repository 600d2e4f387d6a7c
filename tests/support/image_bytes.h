// Hand-made image headers for the tests and fuzz seeds of the sniffer and the image readers: the
// smallest bytes each reader needs (PNG, JPEG, GIF, BMP, TIFF, WebP, ICO, HEIF), with the fields
// under test chosen by the caller. Plain functions building strings.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "support/compound_file_writer.h"

namespace quorvel::testing {

// Big-endian bytes of a value (the little-endian ones come with the compound-file writer).
std::string be16(uint16_t value);
std::string be32(uint32_t value);

// PNG: signature, IHDR, then `chunks` (whole chunks from png_chunk), then IEND.
std::string png_chunk(std::string_view type, std::string_view data);
// The chunk with its true CRC, for the readers that check it (libpng).
std::string png_chunk_with_crc(std::string_view type, std::string_view data);
std::string png_bytes(uint32_t width, uint32_t height, std::string_view chunks = {});

// A JPEG segment (marker after 0xFF, body after the length field) and a baseline JPEG whose
// header holds `segments` before its start-of-frame.
std::string jpeg_segment(uint8_t marker, std::string_view body);
std::string jpeg_bytes(uint16_t width, uint16_t height, std::string_view segments = {});
// An APP1 segment carrying a TIFF structure as EXIF.
std::string jpeg_exif_segment(std::string_view tiff);

std::string gif_bytes(uint16_t width, uint16_t height);
std::string bmp_bytes(int32_t width, int32_t height);
std::string ico_bytes(const std::vector<std::pair<uint8_t, uint8_t>>& sides);  // 0 means 256

// WebP in its three layouts, and a RIFF chunk to append to one.
std::string webp_lossy_bytes(uint16_t width, uint16_t height);
std::string webp_lossless_bytes(uint32_t width, uint32_t height);
std::string webp_extended_bytes(uint32_t width, uint32_t height, std::string_view chunks = {});
std::string riff_chunk(std::string_view type, std::string_view data);

// ISO base media boxes, and a HEIF file of the given brand with one "ispe" property per size:
// the primary item (id 1) has the size at index `primary`, items 2, 3 ... (tiles) the others in
// order. With `exif_tiff`, an EXIF item (id 100) stored in the media data.
std::string iso_box(std::string_view type, std::string_view body);
std::string iso_full_box(std::string_view type, uint8_t version, std::string_view body);
std::string ftyp_box(std::string_view major, const std::vector<std::string_view>& compatible);
std::string heif_bytes(std::string_view brand, const std::vector<std::pair<uint32_t, uint32_t>>& sizes,
                       size_t primary = 0, std::string_view exif_tiff = {});

// A TIFF field: SHORT or LONG numbers, ASCII text (a NUL is added) or UNDEFINED bytes.
struct TiffField {
  enum class Type : uint16_t { Ascii = 2, Short = 3, Long = 4, Undefined = 7 };
  uint16_t tag;
  Type type;
  std::variant<uint32_t, std::string> value;
};
TiffField tiff_ascii(uint16_t tag, std::string text);
TiffField tiff_short(uint16_t tag, uint16_t value);
TiffField tiff_long(uint16_t tag, uint32_t value);
TiffField tiff_undefined(uint16_t tag, std::string bytes);

// A TIFF structure: header, IFD0 with `ifd0` (plus the Exif pointer when `exif` is not empty),
// the Exif directory, then the values that do not fit in their entries.
std::string tiff_bytes(bool big_endian, const std::vector<TiffField>& ifd0, const std::vector<TiffField>& exif = {});

}  // namespace quorvel::testing
