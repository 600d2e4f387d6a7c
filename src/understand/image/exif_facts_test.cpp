/*
 * Checks the camera, photo day and screenshot flag read from images built in memory. One table
 * runs them through several containers and both byte orders, a second test feeds cut and
 * contradictory blocks, and the last reads a stored JPEG. Make and Model go in the first
 * directory, the date and comment in the Exif directory, because the reader looks for each only
 * there.
 */
#include "understand/image/exif_facts.h"

#include <gtest/gtest.h>

#include "support/image_bytes.h"
#include "support/temp_home.h"

namespace quorvel {
namespace {

using namespace std::literals;
using namespace std::chrono;
using namespace testing;

constexpr uint16_t kMake = 271;
constexpr uint16_t kModel = 272;
constexpr uint16_t kDateTimeOriginal = 36867;
constexpr uint16_t kUserComment = 37510;

// UTF-16 in the given byte order, after the "UNICODE" character code.
std::string unicode_comment(std::string_view text, bool big_endian) {
  // The s suffix keeps the NUL, which makes the code the eight bytes after which the reader starts
  // taking letters.
  std::string out = "UNICODE\0"s;
  // 'S' (0x53) becomes 00 53 in big-endian order and 53 00 in little-endian order.
  for (char c : text) out += big_endian ? be16(static_cast<uint8_t>(c)) : le16(static_cast<uint8_t>(c));
  return out;
}

struct ExifCase {
  const char* name;
  std::string image;
  std::optional<std::string> camera = std::nullopt;
  std::optional<CalendarDate> photo_date = std::nullopt;
  bool screenshot = false;
};

TEST(ReadExifFacts, ReadsCameraDateAndComment) {
  const auto photo = [](bool big_endian) {
    return tiff_bytes(big_endian, {tiff_ascii(kMake, "Apple"), tiff_ascii(kModel, "iPhone 15 Pro")},
                      {tiff_ascii(kDateTimeOriginal, "2024:03:05 10:11:12")});
  };
  const auto camera = [](std::string make, std::string model) {
    return jpeg_bytes(8, 8, jpeg_exif_segment(tiff_bytes(false, {tiff_ascii(kMake, make), tiff_ascii(kModel, model)})));
  };
  const auto dated = [](std::string stamp) {
    return jpeg_bytes(8, 8, jpeg_exif_segment(tiff_bytes(true, {}, {tiff_ascii(kDateTimeOriginal, stamp)})));
  };
  // A bare TIFF is taken as the block itself. For UNICODE text, big_endian must match the order
  // the comment was built in, since its letters are read in the block's order.
  const auto commented = [](std::string comment, bool big_endian) {
    return tiff_bytes(big_endian, {}, {tiff_undefined(kUserComment, comment)});
  };
  // "Canon" with "Canon EOS R5" gives the model alone. The padded make is cut at its first NUL and
  // trimmed to "NIKON", then joined to "D850" by one space. The Latin-1 byte E9 becomes U+FFFD,
  // the bytes EF BF BD. February 30 and month 0 fail the calendar check, and the dashed date fails
  // the test for a colon at index 4.
  const ExifCase cases[] = {
      {"jpeg, little-endian", jpeg_bytes(8, 8, jpeg_exif_segment(photo(false))), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"jpeg, big-endian", jpeg_bytes(8, 8, jpeg_exif_segment(photo(true))), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"tiff file, big-endian", photo(true), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"tiff file, little-endian", photo(false), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"png eXIf chunk", png_bytes(8, 8, png_chunk("eXIf", photo(true))), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"webp EXIF chunk", webp_extended_bytes(8, 8, riff_chunk("EXIF", photo(false))), "Apple iPhone 15 Pro",
       2024y / March / 5},
      {"heic Exif item", heif_bytes("heic", {{8, 8}}, 0, photo(true)), "Apple iPhone 15 Pro", 2024y / March / 5},
      {"model that begins with the make", camera("Canon", "Canon EOS R5"), "Canon EOS R5"},
      {"make with padding", camera("  NIKON \0\0"s, "D850  "), "NIKON D850"},
      {"short values held in the entry", camera("LG", "G6"), "LG G6"},
      {"make only", jpeg_bytes(8, 8, jpeg_exif_segment(tiff_bytes(false, {tiff_ascii(kMake, "FUJIFILM")}))), "FUJIFILM"},
      {"model only", jpeg_bytes(8, 8, jpeg_exif_segment(tiff_bytes(false, {tiff_ascii(kModel, "X100V")}))), "X100V"},
      {"blank make and model", camera("   ", "\0"s), std::nullopt},
      {"make in Latin-1", camera("Caf\xE9"s, "One"), "Caf\xEF\xBF\xBD One"},
      {"impossible date", dated("2024:02:30 10:00:00"), std::nullopt, std::nullopt},
      {"zero date", dated("0000:00:00 00:00:00"), std::nullopt, std::nullopt},
      {"date of another shape", dated("2024-03-05 10:11:12"), std::nullopt, std::nullopt},
      {"old scanned photo", dated("1975:12:31 23:59:59"), std::nullopt, 1975y / December / 31},
      {"ascii screenshot comment", commented("ASCII\0\0\0Screenshot"s, false), std::nullopt, std::nullopt, true},
      {"unicode screenshot comment, little-endian", commented(unicode_comment("Screenshot", false), false), std::nullopt,
       std::nullopt, true},
      {"unicode screenshot comment, big-endian", commented(unicode_comment("Screenshot", true), true), std::nullopt,
       std::nullopt, true},
      {"another comment", commented("ASCII\0\0\0Holiday"s, false), std::nullopt, std::nullopt, false},
      {"jpeg without EXIF", jpeg_bytes(8, 8), std::nullopt},
      {"not an image", "Make: Apple"s, std::nullopt},
  };
  for (const auto& c : cases) {
    const ExifFacts facts = read_exif_facts(c.image);
    EXPECT_EQ(facts.camera, c.camera) << c.name;
    EXPECT_EQ(facts.photo_date, c.photo_date) << c.name;
    EXPECT_EQ(facts.screenshot_comment, c.screenshot) << c.name;
  }
}

TEST(ReadExifFacts, SurvivesDamagedBlocks) {
  const std::string photo = tiff_bytes(true, {tiff_ascii(kMake, "Apple"), tiff_ascii(kModel, "iPhone 15 Pro")},
                                       {tiff_ascii(kDateTimeOriginal, "2024:03:05 10:11:12")});
  // Every cut of the block gives a subset of the facts, never different ones.
  for (size_t length = 0; length < photo.size(); ++length) {
    const ExifFacts facts = read_exif_facts(photo.substr(0, length));
    if (facts.camera) {
      // A cut may lose the model and leave the make, but a shortened name or the model alone fails
      // here.
      EXPECT_TRUE(facts.camera == "Apple iPhone 15 Pro" || facts.camera == "Apple") << length;
    }
    if (facts.photo_date) {
      EXPECT_EQ(facts.photo_date, 2024y / March / 5) << length;
    }
  }
  // An Exif pointer back to IFD0, and values whose offsets and counts point far outside.
  const std::string looping = tiff_bytes(false, {tiff_long(34665, 8), tiff_ascii(kMake, "Apple")});
  // The reader follows the pointer once and does not recurse, so the loop ends: it looks for the
  // date and comment in IFD0 and keeps the camera it has already read.
  EXPECT_EQ(read_exif_facts(looping).camera, "Apple");
  // A 38-byte little-endian block with its directory at byte 8 and two entries: a Make of
  // 0xFFFFFFFF bytes at offset 0xFFFFFFF0, and an Exif pointer to 0xFFFFFFFF. Neither target lies
  // inside the block, so no camera can come from it.
  const std::string wild = "II*\0\x08\0\0\0\x02\0"s + le16(kMake) + le16(2) + le32(0xFFFFFFFF) + le32(0xFFFFFFF0) +
                           le16(34665) + le16(4) + le32(1) + le32(0xFFFFFFFF) + le32(0);
  EXPECT_EQ(read_exif_facts(wild).camera, std::nullopt);
}

// These bytes come from a stored file and not from the builders, so a mistake shared by builders
// and reader would show here.
TEST(ReadExifFacts, ReadsAJpegWrittenByImageMagick) {
  const ExifFacts facts = read_exif_facts(read_text_file(std::filesystem::path(QUORVEL_FIXTURES) / "image" / "camera.jpg"));
  EXPECT_EQ(facts.camera, "Canon EOS R5");
  EXPECT_EQ(facts.photo_date, 2021y / July / 4);
}

}  // namespace
}  // namespace quorvel
