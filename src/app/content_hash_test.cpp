/*
 * Compares the in-memory and the file hash with the digest printed by the b3sum command, for
 * empty, short and 1 MiB content, and checks that a missing file gives an error with a message.
 */
#include "app/content_hash.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <memory>

#include "support/temp_home.h"

namespace quorvel {
namespace {

// Digest of a file as Debian's b3sum prints it (the reference implementation).
std::string b3sum(const std::filesystem::path& file) {
  const std::string command = "b3sum --no-names '" + file.string() + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::array<char, 128> line{};
  // A command that cannot run or prints nothing gives an empty text, which the caller's length
  // check catches.
  if (!pipe || !fgets(line.data(), line.size(), pipe.get())) return "";
  std::string out(line.data());
  while (!out.empty() && (out.back() == '\n' || out.back() == ' ')) out.pop_back();
  return out;
}

TEST(ContentHash, MatchesReferenceImplementation) {
  testing::TempHome home;
  std::string mebibyte(1 << 20, '\0');
  // The pattern repeats every 251 bytes, out of step with power-of-two blocks, so blocks hashed in
  // the wrong order would change the digest.
  for (size_t i = 0; i < mebibyte.size(); ++i) mebibyte[i] = static_cast<char>((i * 131) % 251);
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"empty", ""}, {"short.txt", "Quorvel keeps your files tidy.\n"}, {"large.bin", mebibyte}};
  for (const auto& [name, content] : cases) {
    const auto file = home.write(name, content);
    const std::string expected = b3sum(file);
    // A 32-byte digest is 64 hex digits; stopping here keeps a failed b3sum from being used as the
    // expected value.
    ASSERT_EQ(expected.size(), 64u) << name;
    EXPECT_EQ(blake3_hex(content), expected) << name;
    const auto streamed = blake3_file_hex(file);
    ASSERT_TRUE(streamed.ok()) << name;
    EXPECT_EQ(*streamed, expected) << name;
  }
}

TEST(ContentHash, MissingFileIsAnError) {
  testing::TempHome home;
  const auto result = blake3_file_hex(home.path("absent"));
  ASSERT_FALSE(result.ok());
  EXPECT_FALSE(result.error().message.empty());
}

}  // namespace
}  // namespace quorvel
