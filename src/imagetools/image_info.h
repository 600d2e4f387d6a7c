// The facts of images before any conversion: name, pixel size, format (by extension), file size,
// whether animated, and a small JPEG thumbnail as a data URL. Body of the image_info command; reads
// files only, takes no lock, decodes at most 4 images at once on scoped threads.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "imagetools/image_steps.h"

namespace quorvel {

struct ImageInfo {
  std::string path;
  std::string name;
  uint32_t width = 0;
  uint32_t height = 0;
  std::string format;
  uint64_t bytes = 0;
  bool animated = false;
  std::optional<std::string> thumb;
  std::optional<std::string> error;
};

constexpr uint32_t kThumbnailSide = 160;

ImageInfo read_image_info(const std::string& path, const HeifConverter& heif);
std::vector<ImageInfo> image_info(const std::vector<std::string>& paths, const HeifConverter& heif);

// "data:image/jpeg;base64,…" of a JPEG at quality 70 fitting 160 × 160 (small images enlarged).
std::optional<std::string> thumbnail_data_url(const Raster& image);

nlohmann::ordered_json image_infos_json(const std::vector<ImageInfo>& infos);

}  // namespace quorvel
