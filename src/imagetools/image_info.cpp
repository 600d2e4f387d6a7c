/*
 * Gathers what can be told about images before conversion. Facts taken from the path come first,
 * then file size and animation, and only then is the image decoded for its dimensions and
 * thumbnail. A failure at decoding therefore still returns the earlier facts along with the error.
 * Lists run through the grouped workers, and JSON is made from the finished results.
 */
#include "imagetools/image_info.h"

#include <sys/stat.h>

#include <filesystem>

#include "imagetools/base64_text.h"
#include "imagetools/image_codecs.h"
#include "imagetools/image_workers.h"
#include "imagetools/resample.h"
#include "util/json_or_null.h"

namespace quorvel {
namespace {

std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return text;
}

// Whether the bytes are well-formed UTF-8 (no overlong forms or surrogates).
bool is_valid_utf8(std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const uint8_t lead = uint8_t(text[i]);
    // The lead byte's high bits give the sequence length, and 0 marks a byte that cannot start
    // one, such as a continuation byte. For 0xE2 the length is 3, and the mask 0x7F >> 3 keeps its
    // low four bits.
    const size_t length = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    if (length == 0 || i + length > text.size()) return false;
    uint32_t code = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length; ++k) {
      const uint8_t next = uint8_t(text[i + k]);
      if ((next >> 6) != 2) return false;
      code = code << 6 | (next & 0x3F);
    }
    static const uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
    // Refuses codes written longer than needed: C0 80 decodes to 0, below the two-byte minimum of
    // 0x80.
    if (code < kSmallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += length;
  }
  return true;
}

// The facts known from the path alone.
ImageInfo named_info(const std::string& path) {
  ImageInfo info;
  info.path = path;
  const std::string name = std::filesystem::path(path).filename().string();
  // A name that is not valid UTF-8 is left empty, while path keeps the original bytes.
  info.name = is_valid_utf8(name) ? name : "";
  info.format = upper(lower_extension(path));
  return info;
}

}  // namespace

std::optional<std::string> thumbnail_data_url(const Raster& image) {
  uint32_t width = 0, height = 0;
  fit_inside(image.width, image.height, kThumbnailSide, width, height);
  // The image is shrunk or enlarged first and then turned into three-channel RGB, the form handed
  // to the JPEG encoder.
  auto jpeg = encode_jpeg(to_rgb8(resample(image, width, height, ResampleFilter::area)), 70);
  if (!jpeg) return std::nullopt;
  return "data:image/jpeg;base64," + encode_base64(*jpeg);
}

ImageInfo read_image_info(const std::string& path, const HeifConverter& heif) {
  ImageInfo info = named_info(path);
  struct stat facts;
  // A failed stat is not reported here; bytes stays 0 and the error comes from opening the image.
  if (::stat(path.c_str(), &facts) == 0) info.bytes = uint64_t(facts.st_size);
  info.animated = is_animated(path);
  auto image = open_image(path, heif);
  if (!image) {
    info.error = image.error().message;
    return info;
  }
  info.width = image->width;
  info.height = image->height;
  // A thumbnail that cannot be encoded is simply absent and does not set error.
  info.thumb = thumbnail_data_url(*image);
  return info;
}

std::vector<ImageInfo> image_info(const std::vector<std::string>& paths, const HeifConverter& heif) {
  return run_in_groups<ImageInfo>(
      paths.size(), 4, [&](size_t i) { return read_image_info(paths[i], heif); },
      [&](size_t i, std::string reason) {
        // Rebuilds the path-based facts, so a failed worker's entry still shows which image it
        // belongs to.
        ImageInfo info = named_info(paths[i]);
        info.error = std::move(reason);
        return info;
      });
}

nlohmann::ordered_json image_infos_json(const std::vector<ImageInfo>& infos) {
  using nlohmann::ordered_json;
  auto list = ordered_json::array();
  for (const auto& i : infos)
    list.push_back({{"path", i.path},
                    {"name", i.name},
                    {"width", i.width},
                    {"height", i.height},
                    {"format", i.format},
                    {"bytes", i.bytes},
                    {"animated", i.animated},
                    {"thumb", json_or_null(i.thumb)},
                    {"error", json_or_null(i.error)}});
  return list;
}

}  // namespace quorvel
