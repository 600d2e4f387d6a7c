/*
 * Checks the in-memory and the streamed digest against b3sum_hex of the same file, then the prefix
 * limit and the error for a missing file.
 */
#include "util/content_hash.h"

#include <gtest/gtest.h>


#include "support/b3sum.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using testing::b3sum_hex;

TEST(ContentHash, MatchesReferenceImplementation) {
  testing::TempHome home;
  // One mebibyte is four times the largest read buffer, so streaming takes several reads. The
  // pattern repeats every 251 bytes, which does not divide the buffer size, so swapped or repeated
  // chunks would change the digest.
  std::string mebibyte(1 << 20, '\0');
  for (size_t i = 0; i < mebibyte.size(); ++i) mebibyte[i] = static_cast<char>((i * 131) % 251);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""}, {"short.txt", "Quorvel keeps your files tidy.\n"}, {"large.bin", mebibyte}};
  for (const auto& [name, content] : cases) {
    const auto file = home.write(name, content);
    const std::string expected = b3sum_hex(file);
    ASSERT_EQ(expected.size(), 64u) << name;
    EXPECT_EQ(blake3_hex(content), expected) << name;
    const auto streamed = blake3_file_hex(file);
    ASSERT_TRUE(streamed.ok()) << name;
    EXPECT_EQ(*streamed, expected) << name;
  }
}

TEST(ContentHash, PrefixDigestCoversOnlyTheFirstBytes) {
  testing::TempHome home;
  const auto file = home.write("bytes.bin", "0123456789");
  const auto prefix = home.write("prefix.bin", "0123");
  EXPECT_EQ(*blake3_file_prefix_hex(file, 4), b3sum_hex(prefix));
  // The limit lies beyond the 10 bytes, so the end of the file stops the read.
  EXPECT_EQ(*blake3_file_prefix_hex(file, 100), b3sum_hex(file));
}

TEST(ContentHash, MissingFileIsAnError) {
  testing::TempHome home;
  const auto result = blake3_file_hex(home.path("absent"));
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().message.empty());
}

}  // namespace
}  // namespace quorvel
