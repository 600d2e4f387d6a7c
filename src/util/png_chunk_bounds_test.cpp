/*
 * Runs png_chunks_fit over small byte strings built by hand, each with the answer expected. chunk
 * takes the stated length apart from the data, so a case can claim more bytes than it holds. The
 * CRC can be any four bytes, since the check counts them but does not compare them.
 */
#include "util/png_chunk_bounds.h"

#include <gtest/gtest.h>

#include <string>

namespace quorvel {
namespace {

std::string chunk(std::string_view type, uint32_t stated, std::string_view data) {
  const std::string length{char(stated >> 24), char(stated >> 16), char(stated >> 8), char(stated)};
  return length + std::string(type) + std::string(data) + "CRC!";
}

// The chunk one byte short needs 8 + 5 + 4 = 17 bytes after the header and gets 16.
TEST(PngChunkBoundsTest, EveryChunkUpToTheEndMustLieInTheFile) {
  const std::string signature(kPngSignature);
  const std::string header = signature + chunk("IHDR", 13, std::string(13, '\0'));
  const struct {
    const char* name;
    std::string bytes;
    bool fits;
  } cases[] = {
      {"a whole file", header + chunk("IDAT", 2, "xy") + chunk("IEND", 0, ""), true},
      {"bytes after the end chunk", header + chunk("IEND", 0, "") + "\xff\xff\xff\xff", true},
      {"no end chunk, cut between chunks", header + chunk("IDAT", 2, "xy"), true},
      {"no PNG at all", "GIF89a" + std::string(100, '\xff'), true},
      {"a text chunk stating 1.97 GB", header + chunk("pCAL", 1'970'470'956, std::string(200, 'x')), false},
      {"a chunk one byte short", (header + chunk("tEXt", 5, "abcde")).substr(0, header.size() + 16), false},
      {"image data past the end", header + chunk("IDAT", 0xffff'ffff, "x"), false},
      {"a chunk's length cut short", header + std::string(2, '\0'), false},
  };
  for (const auto& c : cases) EXPECT_EQ(png_chunks_fit(c.bytes), c.fits) << c.name;
}

}  // namespace
}  // namespace quorvel
