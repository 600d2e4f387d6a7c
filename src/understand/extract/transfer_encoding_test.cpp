#include "understand/extract/transfer_encoding.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

struct Base64Case {
  const char* text;
  std::optional<std::string> bytes;
};

TEST(DecodeBase64, IsLenientAboutPaddingWhiteSpaceAndCuts) {
  const Base64Case cases[] = {
      {"SGVsbG8=", "Hello"},
      {"SGVsbG8", "Hello"},               // padding missing
      {"SGVs\r\nbG8\t=\n=", "Hello"},     // white space anywhere, extra "="
      {"SGVsbG9", "Hello"},               // non-zero trailing bits accepted
      {"SGVsbG8gV", std::nullopt},        // a lone character past a group
      {"SGVsbG8gVw", "Hello W"},          // cut leaving 2 characters
      {"SGVsbG8gV29", "Hello Wo"},        // cut leaving 3 characters
      {"SGV*bG8=", std::nullopt},         // outside the alphabet
      {"SGk=SGk=", std::nullopt},         // "=" inside
      {"", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(decode_base64(c.text), c.bytes) << c.text;
}

TEST(DecodeQuotedPrintable, HandlesSoftBreaksBytesAndBrokenEscapes) {
  EXPECT_EQ(decode_quoted_printable("caf=E9 at=\ntached at=\r\nonce", QpUse::Body), "caf\xE9 attached atonce");
  EXPECT_EQ(decode_quoted_printable("a=ZZb =4 x=", QpUse::Body), "a=ZZb =4 x=");
  EXPECT_EQ(decode_quoted_printable("snake_case=5f", QpUse::Body), "snake_case_");
  EXPECT_EQ(decode_quoted_printable("two_words=5F", QpUse::HeaderWord), "two words_");
}

}  // namespace
}  // namespace quorvel
