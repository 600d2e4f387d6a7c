/*
 * Checks the encoder against a known text, and the generated secrets for their length, alphabet,
 * difference and comparison.
 */
#include "platform/bridge/z85.h"

#include <gtest/gtest.h>

#include <array>

#include "platform/bridge/secret_text.h"

namespace quorvel {
namespace {

TEST(Z85, EncodesTheReferenceVector) {
  const std::array<uint8_t, 8> bytes{0x86, 0x4F, 0xD2, 0x6F, 0xB5, 0x59, 0xF7, 0x5B};
  EXPECT_EQ(z85_encode(bytes), "HelloWorld");
}

TEST(SecretText, KeysAreTwentyCharactersAndDiffer) {
  const std::string a = generate_invoke_key();
  const std::string b = generate_invoke_key();
  EXPECT_EQ(a.size(), 20u);
  EXPECT_NE(a, b);
  EXPECT_EQ(generate_launch_token().find_first_not_of("0123456789abcdef"), std::string::npos);
  EXPECT_TRUE(secrets_equal(a, a));
  EXPECT_FALSE(secrets_equal(a, b));
  // A shorter text must fail although all its 19 characters match.
  EXPECT_FALSE(secrets_equal(a, a.substr(0, 19)));
  EXPECT_FALSE(secrets_equal("", a));
}

TEST(SecretText, KeysSurviveThePercentDecodingOfHeaders) {
  // Keys are random, so one sample would prove little; a "%" could be changed by percent-decoding.
  for (int i = 0; i < 2000; ++i) ASSERT_EQ(generate_invoke_key().find('%'), std::string::npos);
}

}  // namespace
}  // namespace quorvel
