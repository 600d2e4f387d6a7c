/*
 * Draws two-colour pictures into a bitmap and wraps them as PNG bytes without compressing
 * anything. Both picture makers fill a BitRows, whose rows already carry PNG's filter bytes, and
 * indexed_png then writes the chunks in order, passing the rows through zlib_stored. Screenshot
 * marks come last, spliced into the finished bytes, so a picture's length follows from its width,
 * height and marks alone.
 */
#include "demo/samples/sample_png.h"

#include <zlib.h>

#include <algorithm>
#include <vector>

#include "demo/samples/sample_bytes.h"
#include "demo/samples/sample_glyphs.h"
#include "imagetools/png_chunks.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr std::string_view kSignature = "\x89PNG\r\n\x1a\n";
constexpr std::string_view kAccent = "\x04\xC4\xC0";
constexpr size_t kStoredBlock = 65535;

// Rows of one-bit pixels, each behind its filter byte 0; set(x, y) picks palette entry 1.
class BitRows {
 public:
  // Bits are rounded up to whole bytes, then the filter byte is added: width 188 gives 23 + 1 + 1
  // = 25 bytes a row.
  BitRows(uint32_t width, uint32_t height)
      : stride_(width / 8 + (width % 8 ? 1 : 0) + 1), bytes_(size_t(stride_) * height, '\0') {}
  // The leftmost pixel is the highest bit, so x = 10 sets 0x20 in the row's second pixel byte.
  // Callers keep x and y in range.
  void set(uint32_t x, uint32_t y) { bytes_[size_t(y) * stride_ + 1 + x / 8] |= char(0x80 >> (x % 8)); }
  const std::string& bytes() const { return bytes_; }

 private:
  uint32_t stride_;
  std::string bytes_;
};

std::string indexed_png(uint32_t width, uint32_t height, std::string_view palette, const BitRows& rows) {
  std::string header;
  put_be32(header, width);
  put_be32(header, height);
  // Bit depth 1 and colour type 3 (palette). The explicit length keeps the NUL bytes, at which a
  // plain literal would end.
  header += std::string_view("\x01\x03\x00\x00\x00", 5);
  std::string out(kSignature);
  append_png_chunk(out, "IHDR", header);
  append_png_chunk(out, "PLTE", palette);
  append_png_chunk(out, "IDAT", zlib_stored(rows.bytes()));
  append_png_chunk(out, "IEND", "");
  return out;
}

bool window_pixel(uint32_t x, uint32_t y, uint32_t w, uint32_t h) {
  // For h = 400 band is 33, so rows 33 to 65 make the first stripe. An h below 12 would make band
  // the divisor zero.
  const uint32_t top = h / 14, side = w / 5, left = w / 4, right = 9 * w / 10, band = h / 12;
  if (left < x && x < right) return y < top || (y / band) % 3 == 1;
  return x < side || y < top;
}

std::vector<std::u32string> text_lines(std::string_view text) {
  std::vector<std::u32string> lines(1);
  for (size_t pos = 0; pos < text.size();) {
    const char32_t c = utf8::decode_next(text, pos);
    if (c == U'\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(c);
    }
  }
  return lines;
}

}  // namespace

std::string zlib_stored(std::string_view bytes) {
  std::string out("\x78\x01", 2);
  size_t at = 0;
  // Runs once even for no bytes, because the stream needs a final block. 157,680 bytes split into
  // 65,535, 65,535 and 26,610.
  do {
    const size_t length = std::min(kStoredBlock, bytes.size() - at);
    out.push_back(at + length == bytes.size() ? '\x01' : '\x00');
    put_le16(out, uint16_t(length));
    put_le16(out, uint16_t(~length));
    out.append(bytes.substr(at, length));
    at += length;
  } while (at < bytes.size());
  put_be32(out, uint32_t(adler32(adler32(0, nullptr, 0), reinterpret_cast<const Bytef*>(bytes.data()),
                                 uInt(bytes.size()))));
  return out;
}

std::string make_pattern_png(uint32_t width, uint32_t height, uint32_t colour, bool screenshot) {
  BitRows rows(width, height);
  for (uint32_t y = 0; y < height; ++y) {
    for (uint32_t x = 0; x < width; ++x) {
      if (window_pixel(x, y, width, height)) rows.set(x, y);
    }
  }
  std::string palette;
  for (int shift = 0; shift < 24; shift += 8) palette.push_back(char((colour >> shift) & 0xFF));
  palette += kAccent;
  const std::string png = indexed_png(width, height, palette, rows);
  return screenshot ? mark_as_screenshot(png) : png;
}

std::string make_text_png(std::string_view text) {
  const auto lines = text_lines(text);
  size_t longest = 0;
  for (const auto& line : lines) longest = std::max(longest, line.size());
  const auto width = uint32_t(36 * longest + 80), height = uint32_t(60 * lines.size() + 80);
  BitRows rows(width, height);
  for (uint32_t y = 40; y < height; ++y) {
    const uint32_t line = (y - 40) / 60, r = (y - 40) % 60;
    // Skips the gap under each line; in the bottom margin the first test keeps line from indexing
    // past the text.
    if (line >= lines.size() || r >= 42) continue;
    for (size_t k = 0; k < lines[line].size(); ++k) {
      const auto glyph = glyph_rows(lines[line][k]);
      if (!glyph) continue;
      const auto x = uint32_t(40 + 36 * k);
      for (uint32_t c = 0; c < 5; ++c) {
        if (!((*glyph)[r / 6] & (1 << (4 - c)))) continue;
        for (uint32_t dx = 0; dx < 6; ++dx) rows.set(x + 6 * c + dx, y);
      }
    }
  }
  return indexed_png(width, height, std::string_view("\xFF\xFF\xFF\x00\x00\x00", 6), rows);
}

std::string mark_as_screenshot(std::string_view png) {
  const size_t idat = png.find("IDAT");
  // idat - 4 steps back over the chunk's length field. 33 is the 8-byte signature plus the 25-byte
  // IHDR chunk.
  const size_t at = idat == std::string_view::npos ? 33 : idat - 4;
  std::string chunks;
  append_png_chunk(chunks, "pHYs", std::string_view("\x00\x00\x16\x25\x00\x00\x16\x25\x01", 9));
  append_png_chunk(chunks, "eXIf", screenshot_exif());
  std::string out(png.substr(0, at));
  out += chunks;
  out += png.substr(at);
  return out;
}

std::string screenshot_exif() {
  std::string out("MM\x00\x2a\x00\x00\x00\x08", 8);
  put_be16(out, 1);
  // Offsets count from the start of the TIFF: the first directory fills bytes 8 to 25, so the Exif
  // directory starts at 26 and its comment at 44.
  append_tiff_entry(out, 34665, 4, 1, 26);
  put_be32(out, 0);
  put_be16(out, 1);
  append_tiff_entry(out, 37510, 7, 18, 44);
  put_be32(out, 0);
  out += std::string_view("ASCII\x00\x00\x00Screenshot", 18);
  return out;
}

}  // namespace quorvel
