#include "understand/decode/text_decode.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

using namespace std::string_literals;

std::string utf16le(std::u16string_view text) {
  std::string out;
  for (const char16_t unit : text) {
    out.push_back(static_cast<char>(unit & 0xFF));
    out.push_back(static_cast<char>(unit >> 8));
  }
  return out;
}

std::string swap_pairs(std::string bytes) {
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) std::swap(bytes[i], bytes[i + 1]);
  return bytes;
}

struct DecodeCase {
  const char* what;
  std::string bytes;
  std::string text;
};

TEST(DecodeTextBytes, ChoosesTheEncodingByMarkZerosAndValidity) {
  const DecodeCase cases[] = {
      {"UTF-16LE mark", "\xFF\xFE"s + utf16le(u"Grüße"), "Grüße"},
      {"UTF-16BE mark", "\xFE\xFF"s + swap_pairs(utf16le(u"Grüße")), "Grüße"},
      {"UTF-8 mark, invalid byte replaced", "\xEF\xBB\xBF" "caf\xE9 ok"s, "caf\uFFFD ok"},
      {"UTF-16LE without mark", utf16le(u"name;amount\nZentrova;12"), "name;amount\nZentrova;12"},
      {"UTF-16BE without mark", swap_pairs(utf16le(u"name;amount\nZentrova;12")), "name;amount\nZentrova;12"},
      {"too short for unmarked UTF-16", utf16le(u"abc"), "a\0b\0c\0"s},
      {"valid UTF-8 unchanged", "Köln €", "Köln €"},
      {"UTF-8 cut inside its last character", "Köln \xE2\x82", "Köln "},
      {"Latin-1 read as Windows-1252", "caf\xE9 au lait \x93hot\x94", "café au lait \u201Chot\u201D"},
      {"lone lead byte at the end reads as cut UTF-8", "Le caf\xE9", "Le caf"},
      {"unassigned Windows-1252 positions become spaces", "a\x81" "b\x8D" "c\x9D\xFF", "a b c ÿ"},
      {"odd last byte of UTF-16 ignored", "\xFF\xFE" "A\0B"s, "A"},
      {"unpaired surrogate replaced", "\xFF\xFE"s + utf16le(u"x") + "\x00\xD8"s + utf16le(u"y"), "x\uFFFDy"},
      {"surrogate pair joined", "\xFF\xFE" "\x3D\xD8\x00\xDE"s, "\U0001F600"},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_text_bytes(c.bytes), c.text) << c.what;
}

TEST(DecodeTextBytes, UnmarkedUtf16NeedsSeventyPercentZeroHighBytes) {
  // 10 pairs: 7 with a zero high byte is enough, 6 is not.
  std::string seven = utf16le(u"abcdefg") + "\x41\x42\x43\x44\x45\x46"s;
  std::string six = utf16le(u"abcdef") + "\x41\x42\x43\x44\x45\x46\x47\x48"s;
  EXPECT_EQ(decode_text_bytes(seven), "abcdefg\u4241\u4443\u4645");
  EXPECT_EQ(decode_text_bytes(six), six);
}

}  // namespace
}  // namespace quorvel
