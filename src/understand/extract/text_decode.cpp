/*
 * Turns bytes of unknown or given encoding into UTF-8. The general decoder tries byte order marks
 * first, then the zero-byte pattern of UTF-16, then UTF-8, and falls back to Windows-1252, which
 * accepts any byte.
 */
#include "understand/extract/text_decode.h"

#include <algorithm>
#include <array>
#include <optional>

#include "util/utf8.h"

namespace quorvel {
namespace {

// Windows-1252 bytes 80 to 9F; the unassigned 81, 8D, 8F, 90 and 9D read as a space.
constexpr std::array<char16_t, 32> kWindows1252High = {
    0x20AC, 0x0020, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x0020, 0x017D, 0x0020,
    0x0020, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0020, 0x017E, 0x0178,
};

// The byte order of unmarked UTF-16, judged by where the zero bytes fall in the first 400 bytes.
std::optional<Utf16Order> unmarked_utf16_order(std::string_view bytes) {
  if (bytes.size() < 8) return std::nullopt;
  const size_t d = std::min<size_t>(bytes.size(), 400);
  size_t odd = 0, even = 0;
  for (size_t i = 0; i < d; ++i) {
    if (bytes[i] == '\0') ++(i % 2 ? odd : even);
  }
  const size_t pairs = d / 2;
  // Little-endian Latin text has its zeros at odd offsets. At least 70% of pairs must have one
  // there and under 10% at even offsets: "ABCD" as 8 bytes has 4 pairs, 4 odd zeros and no even
  // ones, so 40 >= 28 and 0 < 4.
  if (odd * 10 >= pairs * 7 && even * 10 < pairs) return Utf16Order::Little;
  if (odd * 10 < pairs && even * 10 >= pairs * 7) return Utf16Order::Big;
  return std::nullopt;
}

bool starts_with_bytes(std::string_view bytes, std::string_view mark) { return bytes.substr(0, mark.size()) == mark; }

}  // namespace

char32_t windows1252_char(unsigned char byte) {
  // Outside 80 to 9F the byte value is already the code point.
  if (byte >= 0x80 && byte <= 0x9F) return kWindows1252High[byte - 0x80];
  return byte;
}

std::string windows1252_to_utf8(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() + bytes.size() / 4);
  for (const char b : bytes) utf8::append(out, windows1252_char(static_cast<unsigned char>(b)));
  return out;
}

// An odd last byte is ignored. A surrogate without its partner becomes `unpaired`, and the unit
// after it is still read on its own.
std::string utf16_to_utf8(std::string_view bytes, Utf16Order order, char32_t unpaired) {
  const size_t units = bytes.size() / 2;
  auto unit_at = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return order == Utf16Order::Little ? (a | (b << 8)) : ((a << 8) | b);
  };
  std::string out;
  out.reserve(units + units / 2);
  for (size_t i = 0; i < units; ++i) {
    const char32_t u = unit_at(i);
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t next = unit_at(i + 1);
      if (next >= 0xDC00 && next <= 0xDFFF) {
        // For D83D DE00 this is 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        utf8::append(out, 0x10000 + ((u - 0xD800) << 10) + (next - 0xDC00));
        ++i;
        continue;
      }
    }
    utf8::append(out, (u >= 0xD800 && u <= 0xDFFF) ? unpaired : u);
  }
  return out;
}

std::string decode_text_bytes(std::string_view bytes) {
  if (starts_with_bytes(bytes, "\xFF\xFE")) return utf16_to_utf8(bytes.substr(2), Utf16Order::Little);
  if (starts_with_bytes(bytes, "\xFE\xFF")) return utf16_to_utf8(bytes.substr(2), Utf16Order::Big);
  if (starts_with_bytes(bytes, "\xEF\xBB\xBF")) return utf8::lossy(bytes.substr(3));
  // Must come before the UTF-8 check: ASCII text stored as UTF-16 is also valid UTF-8, full of
  // zero characters.
  if (const auto order = unmarked_utf16_order(bytes)) return utf16_to_utf8(bytes, *order);
  const utf8::Check check = utf8::check(bytes);
  switch (check.kind) {
    case utf8::Check::Kind::Valid:
      return std::string(bytes);
    case utf8::Check::Kind::CutAtEnd:
      // Only the last character is incomplete, so it is dropped rather than rereading everything
      // as Windows-1252.
      return std::string(bytes.substr(0, check.valid_up_to));
    case utf8::Check::Kind::Invalid:
      break;
  }
  return windows1252_to_utf8(bytes);
}

}  // namespace quorvel
