/*
 * Looks for signs of a picture's origin and coding in its leading bytes and its file name, without
 * decoding it. The container readers walk WebP chunks and TIFF directory entries by their stated
 * sizes, while the screenshot checks are plain searches in lower-cased text.
 */
#include "picture_signs.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

namespace quorvel_ocr {
namespace {

// Entries must be lower case, since they are searched for in a lower-cased name.
constexpr std::array<std::string_view, 7> kScreenshotNames = {
    "screenshot", "screen shot", "screen_shot", "screen-shot", "bildschirmfoto", "cleanshot", "schermata",
};

std::string ascii_lower(std::string_view text) {
  std::string lower(text);
  // Only A to Z change, whatever the locale; the bytes of multi-byte UTF-8 characters stay as they
  // are.
  std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; });
  return lower;
}

uint32_t little_endian_u32(std::string_view bytes, std::size_t at) {
  uint32_t value = 0;
  for (int i = 3; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

ImageCoding webp_coding(std::string_view head) {
  // Anything that is not WebP counts as lossy, as does a WebP whose picture chunk lies beyond the
  // head.
  if (head.size() < 12 || head.substr(0, 4) != "RIFF" || head.substr(8, 4) != "WEBP") return ImageCoding::Lossy;
  // Chunks follow the 12-byte header: a four-letter name, a little-endian size, the data padded to
  // an even length. The picture is the first "VP8L" (lossless) or "VP8 " (lossy) chunk.
  for (std::size_t at = 12; at + 8 <= head.size();) {
    const std::string_view name = head.substr(at, 4);
    if (name == "VP8L") return ImageCoding::Lossless;
    if (name == "VP8 ") return ImageCoding::Lossy;
    const uint64_t size = little_endian_u32(head, at + 4);
    // The odd bit adds the padding byte: a chunk of 10 bytes at 12 leads to 30, one of 5 bytes to
    // 26. The 64-bit size keeps this sum from wrapping even for the largest stated size.
    at += 8 + size + (size & 1);
  }
  return ImageCoding::Lossy;
}

bool marked_as_screenshot(std::string_view head) {
  // Searches raw bytes, so the word is found in any letter case wherever the head stores it as
  // plain text.
  return ascii_lower(head.substr(0, kPictureSignsReadLimit)).find("screenshot") != std::string::npos;
}

bool named_as_screenshot(std::string_view file_name) {
  const std::string lower = ascii_lower(file_name);
  return std::ranges::any_of(kScreenshotNames,
                             [&](std::string_view name) { return lower.find(name) != std::string::npos; });
}

// Reads from the most significant byte down, whichever end that is: 01 02 is 513 little-endian and
// 258 big-endian. Widths above 4 would lose their high bytes.
uint32_t number_at(std::string_view bytes, std::size_t at, std::size_t width, bool little_endian) {
  uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = value << 8 | static_cast<unsigned char>(bytes[at + (little_endian ? width - 1 - i : i)]);
  }
  return value;
}

std::optional<uint16_t> tiff_compression(std::string_view bytes) {
  // The length is given because the mark contains a NUL, at which a plain literal would end.
  const bool little = bytes.starts_with(std::string_view("II*\0", 4));
  if (!little && !bytes.starts_with(std::string_view("MM\0*", 4))) return std::nullopt;
  const auto number = [&](size_t at, size_t width) { return number_at(bytes, at, width, little); };
  const size_t directory = number(4, 4);
  // The offset is compared first, since the unsigned subtraction would wrap for a directory beyond
  // the end.
  if (directory > bytes.size() || bytes.size() - directory < 2) return std::nullopt;
  const size_t entries = number(directory, 2);
  // Entries take 12 bytes each and must all lie within the bytes, so the loop below needs no check
  // of its own.
  if ((bytes.size() - directory - 2) / 12 < entries) return std::nullopt;
  for (size_t at = directory + 2; at < directory + 2 + entries * 12; at += 12) {
    if (number(at, 2) == 259) return uint16_t(number(at + 8, 2));  // a SHORT, first in its value field
  }
  // Without a compression entry the TIFF default holds: 1, uncompressed.
  return uint16_t{1};
}

}  // namespace quorvel_ocr
