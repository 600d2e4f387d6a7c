/*
 * Builds an image's facts from one bounded prefix of its bytes. The pixel size is read first and
 * decides whether there are facts at all; EXIF and plain byte searches then fill in the rest. The
 * path-based call fetches that prefix, settles the extension and adds the BMP mark, which the
 * in-memory call does not set.
 */
#include "understand/image/image_facts.h"

#include "understand/image/exif_facts.h"
#include "understand/image/image_size.h"
#include "understand/sniff/byte_reads.h"
#include "understand/sniff/find_bytes.h"
#include "util/file_prefix.h"

namespace quorvel {
namespace {

// 5,669 pixels per metre on both axes: 144 dots per inch, what a Retina screen capture records.
bool is_retina_png(std::string_view head) {
  constexpr uint32_t kRetinaPixelsPerMetre = 5'669;
  const auto tag = find_bytes(head, "pHYs");
  if (!tag) return false;
  // The match is at the chunk's type, so its data starts 4 bytes on, with x at +4 and y at +8. A
  // value cut short reads as nothing, which equals no number.
  return read_u32(head, *tag + 4, ByteOrder::Big) == kRetinaPixelsPerMetre &&
         read_u32(head, *tag + 8, ByteOrder::Big) == kRetinaPixelsPerMetre;
}

}  // namespace

std::optional<ImageFacts> image_facts_from_bytes(std::string_view head, bool is_png) {
  head = head.substr(0, kImageFactsReadLimit);
  const auto size = read_image_size(head);
  if (!size) return std::nullopt;
  ExifFacts exif = read_exif_facts(head);
  ImageFacts facts;
  facts.width = size->width;
  facts.height = size->height;
  facts.is_png = is_png;
  facts.screenshot_marker = find_bytes(head, "Screenshot").has_value() || exif.screenshot_comment;
  facts.retina_png = is_png && is_retina_png(head);
  facts.camera = std::move(exif.camera);
  facts.photo_date = exif.photo_date;
  return facts;
}

std::optional<ImageFacts> read_image_facts(const std::filesystem::path& path,
                                           const std::optional<std::string>& sniffed_ext, std::string_view name_ext) {
  const auto head = read_file_prefix(path, kImageFactsReadLimit);
  if (!head) return std::nullopt;
  const std::string ext = sniffed_ext.value_or(std::string(name_ext));
  auto facts = image_facts_from_bytes(*head, ext == "png");
  if (facts) facts->is_bmp = ext == "bmp";
  return facts;
}

}  // namespace quorvel
