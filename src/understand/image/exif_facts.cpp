#include "understand/image/exif_facts.h"

#include "understand/image/exif_block.h"
#include "understand/image/tiff_directory.h"
#include "understand/sniff/find_bytes.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

using namespace std::string_view_literals;

constexpr uint16_t kMake = 271;
constexpr uint16_t kModel = 272;
constexpr uint16_t kExifDirectory = 34665;
constexpr uint16_t kDateTimeOriginal = 36867;
constexpr uint16_t kUserComment = 37510;

// Camera names are short; a longer field is damaged, and is cut rather than shown whole.
constexpr size_t kLongestCameraField = 128;

// An ASCII field up to its first NUL, without surrounding spaces; nothing when that leaves
// nothing.
std::optional<std::string> text_field(const TiffBlock& tiff, uint32_t directory, uint16_t tag) {
  const auto raw = tiff.bytes(directory, tag);
  if (!raw) return std::nullopt;
  std::string_view text = raw->substr(0, raw->find('\0'));
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return std::nullopt;
  text = text.substr(first, text.find_last_not_of(' ') - first + 1);
  return std::string(utf8::cut_at_boundary(utf8::lossy(text.substr(0, kLongestCameraField)), kLongestCameraField));
}

std::optional<std::string> camera_name(const std::optional<std::string>& make, const std::optional<std::string>& model) {
  if (make && model) return model->starts_with(*make) ? *model : *make + " " + *model;
  return make ? make : model;
}

bool is_digits(std::string_view text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

unsigned decimal(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

// "YYYY:MM:DD HH:MM:SS": the calendar day of the first ten characters, when it exists.
std::optional<CalendarDate> photo_day(std::string_view stamp) {
  if (stamp.size() < 10 || stamp[4] != ':' || stamp[7] != ':') return std::nullopt;
  const std::string_view year = stamp.substr(0, 4), month = stamp.substr(5, 2), day = stamp.substr(8, 2);
  if (!is_digits(year) || !is_digits(month) || !is_digits(day)) return std::nullopt;
  const CalendarDate date{std::chrono::year(static_cast<int>(decimal(year))), std::chrono::month(decimal(month)),
                          std::chrono::day(decimal(day))};
  if (!date.ok()) return std::nullopt;
  return date;
}

// A UserComment opens with an eight-byte character code; "UNICODE" text is UTF-16 in the block's
// byte order, whose ASCII letters are enough to find the word.
bool comment_says_screenshot(std::string_view comment, ByteOrder order) {
  constexpr std::string_view kWord = "Screenshot"sv;
  if (!comment.starts_with("UNICODE\0"sv)) return find_bytes(comment, kWord).has_value();
  std::string letters;
  for (size_t at = 8; at + 2 <= comment.size(); at += 2) {
    const auto unit = read_u16(comment, at, order).value_or(0);
    letters.push_back(unit < 0x80 ? static_cast<char>(unit) : '?');
  }
  return find_bytes(letters, kWord).has_value();
}

}  // namespace

ExifFacts read_exif_facts(std::string_view image) {
  ExifFacts facts;
  const auto block = find_exif_block(image);
  const auto tiff = block ? TiffBlock::open(*block) : std::nullopt;
  if (!tiff) return facts;
  const uint32_t ifd0 = tiff->first_directory();
  facts.camera = camera_name(text_field(*tiff, ifd0, kMake), text_field(*tiff, ifd0, kModel));
  const auto exif = tiff->number(ifd0, kExifDirectory);
  if (!exif) return facts;
  if (const auto stamp = tiff->bytes(*exif, kDateTimeOriginal)) facts.photo_date = photo_day(*stamp);
  if (const auto comment = tiff->bytes(*exif, kUserComment)) facts.screenshot_comment = comment_says_screenshot(*comment, tiff->order());
  return facts;
}

}  // namespace quorvel
