/*
 * Builds image files as strings from the inside out: numbers become bytes of a fixed width and
 * order, and each container puts the length of its finished body in front. Most of the pictures
 * therefore have consistent headers but little or no pixel data. TIFF and HEIF also store absolute
 * offsets, which need the layout settled first: TIFF works it out from the field counts, HEIF
 * builds the file twice.
 */
#include "support/image_bytes.h"

#include <zlib.h>

namespace quorvel::testing {
namespace {

using namespace std::literals;

// Byte i of the value, counted from the lowest, goes to the end or the start of the string: 0x0102
// in two bytes is 01 02 big-endian and 02 01 little-endian. Higher bytes that don't fit the width
// are dropped.
std::string number(uint64_t value, size_t width, bool big_endian) {
  std::string out(width, '\0');
  for (size_t i = 0; i < width; ++i) {
    out[big_endian ? width - 1 - i : i] = static_cast<char>((value >> (8 * i)) & 0xFF);
  }
  return out;
}

std::string riff_file(std::string_view chunks) {
  // The RIFF size counts the four bytes of "WEBP" and the chunks, but not the eight bytes before
  // them.
  return "RIFF" + le32(static_cast<uint32_t>(4 + chunks.size())) + "WEBP" + std::string(chunks);
}

std::string tiff_value(const TiffField& field, bool big_endian) {
  if (const auto* text = std::get_if<std::string>(&field.value)) {
    return field.type == TiffField::Type::Ascii ? *text + '\0' : *text;
  }
  const uint32_t value = std::get<uint32_t>(field.value);
  return field.type == TiffField::Type::Short ? number(value, 2, big_endian) : number(value, 4, big_endian);
}

// Numbers count as one value whatever their width; text and undefined bytes count bytes, the added
// NUL included.
uint32_t tiff_count(const TiffField& field, const std::string& value) {
  if (field.type == TiffField::Type::Short || field.type == TiffField::Type::Long) return 1;
  return static_cast<uint32_t>(value.size());
}

// One directory holding `fields`; values longer than four bytes go to `data`, which will start at
// `data_at`.
std::string tiff_directory(const std::vector<TiffField>& fields, bool big_endian, uint32_t data_at, std::string& data) {
  std::string out = number(fields.size(), 2, big_endian);
  for (const TiffField& field : fields) {
    std::string value = tiff_value(field, big_endian);
    out += number(field.tag, 2, big_endian) + number(static_cast<uint16_t>(field.type), 2, big_endian) +
           number(tiff_count(field, value), 4, big_endian);
    if (value.size() <= 4) {
      // A short value stands in the entry itself, at the left of its four bytes in either byte
      // order, so a big-endian SHORT 6 becomes 00 06 00 00.
      value.resize(4, '\0');
      out += value;
    } else {
      // The offset counts from the start of the TIFF structure. With data_at 56 and 10 bytes
      // already in data, this value is found at 66.
      out += number(data_at + data.size(), 4, big_endian);
      data += value;
      // Keeps the next value on an even offset, as TIFF asks; the padding isn't part of the count
      // in the entry. It works because data_at is even too.
      if (data.size() % 2) data += '\0';
    }
  }
  return out + number(0, 4, big_endian);  // no next directory
}

}  // namespace

std::string be16(uint16_t value) { return number(value, 2, true); }
std::string be32(uint32_t value) { return number(value, 4, true); }

std::string png_chunk(std::string_view type, std::string_view data) {
  // The last four bytes only fill the place of the CRC, so a reader that checks it refuses this
  // chunk.
  return be32(static_cast<uint32_t>(data.size())) + std::string(type) + std::string(data) + "CRC!";
}

std::string png_chunk_with_crc(std::string_view type, std::string_view data) {
  const std::string typed = std::string(type) + std::string(data);
  // The CRC covers the type and the data but not the length.
  const auto crc = uint32_t(crc32(0, reinterpret_cast<const Bytef*>(typed.data()), uInt(typed.size())));
  return be32(uint32_t(data.size())) + typed + be32(crc);
}

std::string png_bytes(uint32_t width, uint32_t height, std::string_view chunks) {
  const std::string header = be32(width) + be32(height) + "\x08\x06\x00\x00\x00"s;
  return "\x89PNG\r\n\x1a\n"s + png_chunk("IHDR", header) + std::string(chunks) + png_chunk("IDAT", "x") +
         png_chunk("IEND", "");
}

std::string jpeg_segment(uint8_t marker, std::string_view body) {
  // The length field counts its own two bytes but not the marker, so a body of 5 bytes states 7. A
  // body can be at most 65533 bytes before the field wraps.
  return "\xFF"s + static_cast<char>(marker) + be16(static_cast<uint16_t>(body.size() + 2)) + std::string(body);
}

std::string jpeg_bytes(uint16_t width, uint16_t height, std::string_view segments) {
  // A JPEG frame states the height before the width, the reverse of the parameters.
  const std::string frame = "\x08"s + be16(height) + be16(width) + "\x03\x01\x22\x00\x02\x11\x01\x03\x11\x01"s;
  const std::string scan = "\x03\x01\x00\x02\x11\x03\x11\x00\x3F\x00"s;
  return "\xFF\xD8"s + jpeg_segment(0xE0, "JFIF\0\x01\x01\0\0\x01\0\x01\0\0"sv) + std::string(segments) +
         jpeg_segment(0xC0, frame) + jpeg_segment(0xDA, scan) + "\x12\x34\xFF\xD9"s;
}

std::string jpeg_exif_segment(std::string_view tiff) { return jpeg_segment(0xE1, "Exif\0\0"s + std::string(tiff)); }

std::string gif_bytes(uint16_t width, uint16_t height) { return "GIF89a" + le16(width) + le16(height) + "\0\0\0;"s; }

std::string bmp_bytes(int32_t width, int32_t height) {
  const std::string info = le32(40) + le32(static_cast<uint32_t>(width)) + le32(static_cast<uint32_t>(height)) +
                           le16(1) + le16(24) + std::string(24, '\0');
  // The pixels would start at 54, after the 14-byte file header and the 40-byte info header. That
  // is also the end of the file, as no pixels follow.
  return "BM" + le32(static_cast<uint32_t>(14 + info.size())) + le32(0) + le32(54) + info;
}

std::string ico_bytes(const std::vector<std::pair<uint8_t, uint8_t>>& sides) {
  std::string out = "\0\0\1\0"s + le16(static_cast<uint16_t>(sides.size()));
  for (const auto& [width, height] : sides) {
    // The zero length and offset at the end of each entry mean that no picture data stands behind
    // it.
    out += std::string{static_cast<char>(width), static_cast<char>(height), '\0', '\0'} + le16(1) + le16(32) +
           le32(0) + le32(0);
  }
  return out;
}

std::string riff_chunk(std::string_view type, std::string_view data) {
  std::string out = std::string(type) + le32(static_cast<uint32_t>(data.size())) + std::string(data);
  // Chunks start on even offsets; the padding byte is left out of the chunk's stated size but
  // counts in that of the RIFF file.
  if (data.size() % 2) out += '\0';
  return out;
}

std::string webp_lossy_bytes(uint16_t width, uint16_t height) {
  return riff_file(riff_chunk("VP8 ", "\x30\x01\x00\x9D\x01\x2A"s + le16(width) + le16(height)));
}

std::string webp_lossless_bytes(uint32_t width, uint32_t height) {
  // Both sides are stored less one in 14 bits each, the width lowest: 100 x 50 gives 49 << 14 | 99
  // = 802915. Sides must be 1 to 16384, or the width spills into the height's bits.
  return riff_file(riff_chunk("VP8L", "\x2F"s + le32(((height - 1) << 14) | (width - 1))));
}

std::string webp_extended_bytes(uint32_t width, uint32_t height, std::string_view chunks) {
  // The canvas sides are also stored less one, here in three bytes each.
  const std::string canvas = number(width - 1, 3, false) + number(height - 1, 3, false);
  return riff_file(riff_chunk("VP8X", "\x08\0\0\0"s + canvas) + std::string(chunks));
}

std::string iso_box(std::string_view type, std::string_view body) {
  // A box's size includes its own eight bytes of size and type, so an empty box states 8.
  return be32(static_cast<uint32_t>(8 + body.size())) + std::string(type) + std::string(body);
}

std::string iso_full_box(std::string_view type, uint8_t version, std::string_view body) {
  return iso_box(type, std::string{static_cast<char>(version), '\0', '\0', '\0'} + std::string(body));
}

std::string ftyp_box(std::string_view major, const std::vector<std::string_view>& compatible) {
  std::string body = std::string(major) + be32(0);
  for (std::string_view brand : compatible) body += brand;
  return iso_box("ftyp", body);
}

std::string heif_bytes(std::string_view brand, const std::vector<std::pair<uint32_t, uint32_t>>& sizes,
                       size_t primary, std::string_view exif_tiff) {
  constexpr uint16_t kPrimary = 1;
  constexpr uint16_t kExifItem = 100;
  std::string properties;
  std::string associations;
  uint16_t next_tile = 2;
  for (size_t i = 0; i < sizes.size(); ++i) {
    properties += iso_full_box("ispe", 0, be32(sizes[i].first) + be32(sizes[i].second));
    // Properties keep the order of sizes while the item ids depend on primary: three sizes with
    // primary 1 get the ids 2, 1, 3. If primary is past the end, no item gets id 1, though pitm
    // still names it.
    const uint16_t item = i == primary ? kPrimary : next_tile++;
    // The low seven bits hold the property's index, so this form has room for at most 127 sizes.
    associations += be16(item) + "\x01"s + static_cast<char>(0x80 | (i + 1));  // essential, 1-based
  }
  // The leading 6 is the distance from the end of that number to the TIFF header, which skips the
  // six bytes of "Exif\0\0".
  const std::string item_data = be32(6) + "Exif\0\0"s + std::string(exif_tiff);
  const auto file_with_item_at = [&](uint32_t item_at) {
    std::string meta = iso_full_box("hdlr", 0, be32(0) + "pict" + std::string(13, '\0'));
    meta += iso_full_box("pitm", 0, be16(kPrimary));
    if (!exif_tiff.empty()) {
      meta += iso_full_box("iinf", 0, be16(1) + iso_full_box("infe", 2, be16(kExifItem) + be16(0) + "Exif" + '\0'));
      meta += iso_full_box("iloc", 0, "\x44\x00"s + be16(1) + be16(kExifItem) + be16(0) + be16(1) + be32(item_at) +
                                          be32(static_cast<uint32_t>(item_data.size())));
    }
    meta += iso_box("iprp", iso_box("ipco", properties) +
                                iso_full_box("ipma", 0, be32(static_cast<uint32_t>(sizes.size())) + associations));
    return ftyp_box(brand, {"mif1", brand}) + iso_full_box("meta", 0, meta) + iso_box("mdat", item_data);
  };
  // The offset takes four bytes whatever its value, so the draft is as long as the final file. The
  // item data ends the file, so it starts at the total length less its own.
  const std::string draft = file_with_item_at(0);
  return file_with_item_at(static_cast<uint32_t>(draft.size() - item_data.size()));
}

TiffField tiff_ascii(uint16_t tag, std::string text) { return {tag, TiffField::Type::Ascii, std::move(text)}; }
TiffField tiff_short(uint16_t tag, uint16_t value) { return {tag, TiffField::Type::Short, uint32_t{value}}; }
TiffField tiff_long(uint16_t tag, uint32_t value) { return {tag, TiffField::Type::Long, value}; }
TiffField tiff_undefined(uint16_t tag, std::string bytes) { return {tag, TiffField::Type::Undefined, std::move(bytes)}; }

std::string tiff_bytes(bool big_endian, const std::vector<TiffField>& ifd0, const std::vector<TiffField>& exif) {
  constexpr uint16_t kExifPointer = 34665;
  // A directory is a 2-byte count, 12 bytes for each field and a 4-byte offset of the next
  // directory.
  const auto directory_size = [](size_t fields) { return static_cast<uint32_t>(2 + 12 * fields + 4); };
  std::vector<TiffField> first = ifd0;
  // The header takes 8 bytes, and the pointer to the Exif directory counts as one more field. With
  // one field in each list, the first directory takes 30 bytes, so exif_at is 38 and data_at is 38
  // + 18 = 56.
  const uint32_t exif_at = 8 + directory_size(ifd0.size() + (exif.empty() ? 0 : 1));
  if (!exif.empty()) first.push_back(tiff_long(kExifPointer, exif_at));
  const uint32_t data_at = exif_at + (exif.empty() ? 0 : directory_size(exif.size()));
  std::string data;
  std::string out = (big_endian ? "MM\0*"s : "II*\0"s) + number(8, 4, big_endian);
  // Both directories append to the same data, so the second one's offsets carry on after the first
  // one's values.
  out += tiff_directory(first, big_endian, data_at, data);
  if (!exif.empty()) out += tiff_directory(exif, big_endian, data_at, data);
  return out + data;
}

}  // namespace quorvel::testing
