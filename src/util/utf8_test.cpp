#include "util/utf8.h"

#include <gtest/gtest.h>

namespace quorvel {
namespace {

const std::string kFffd = "\xEF\xBF\xBD";

TEST(Utf8, LossyReplacesEachMaximalInvalidSequenceOnce) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"plain ascii", "plain ascii"},
      {"caf\xC3\xA9", "caf\xC3\xA9"},                                // valid two-byte
      {"a\xFF" "b", "a" + kFffd + "b"},                               // byte that never starts
      {"a\xE2\x82" "b", "a" + kFffd + "b"},                           // truncated three-byte: one U+FFFD
      {"\xE2\x82", kFffd},                                            // truncated at the end
      {"\xC0\xAF", kFffd + kFffd},                                    // overlong lead: each byte
      {"\xED\xA0\x80", kFffd + kFffd + kFffd},                        // surrogate: each byte
      {"\xF4\x90\x80\x80", kFffd + kFffd + kFffd + kFffd},            // above U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                       // emoji kept
      {kFffd, kFffd},                                                 // a real U+FFFD is valid
  };
  for (const auto& [in, want] : cases) {
    EXPECT_EQ(utf8::lossy(in), want) << in;
    EXPECT_TRUE(utf8::is_valid(utf8::lossy(in)));
  }
  EXPECT_FALSE(utf8::is_valid("a\xE2\x82"));
  EXPECT_TRUE(utf8::is_valid(kFffd));
}

TEST(Utf8, CountsAndCutsWholeCharacters) {
  const std::string text = "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80";  // a é € 😀: 1+2+3+4 bytes
  EXPECT_EQ(utf8::char_count(text), 4u);
  EXPECT_EQ(utf8::first_chars(text, 2), "a\xC3\xA9");
  EXPECT_EQ(utf8::first_chars(text, 10), text);
  EXPECT_EQ(utf8::cut_at_boundary(text, 2), "a");
  EXPECT_EQ(utf8::cut_at_boundary(text, 3), "a\xC3\xA9");
  EXPECT_EQ(utf8::cut_at_boundary(text, 9), "a\xC3\xA9\xE2\x82\xAC");
  EXPECT_EQ(utf8::last_char_start(text), 6u);
  std::string out;
  for (char32_t c : {U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}) utf8::append(out, c);
  EXPECT_EQ(out, text);
}

}  // namespace
}  // namespace quorvel
