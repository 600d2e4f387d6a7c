// The image facts inspection hands to classification for a file whose kind is image: pixel size,
// camera and photo date from EXIF, the screenshot marker and the 144-dpi PNG mark. Reads at most
// kImageFactsReadLimit bytes of the file; never fails (an unreadable file has no facts). Runs on
// the caller's thread and takes no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

#include "understand/content_facts.h"

namespace quorvel {

inline constexpr uint64_t kImageFactsReadLimit = 262'144;

// The facts of an image from its first bytes; nothing when its pixel size cannot be read.
// `is_png` is what the file's sniffed or named extension says.
std::optional<ImageFacts> image_facts_from_bytes(std::string_view head, bool is_png);

// The facts of the image file at `path`. The sniffed extension, or the name's extension when
// nothing was sniffed, decides whether it counts as a PNG or a BMP.
std::optional<ImageFacts> read_image_facts(const std::filesystem::path& path,
                                           const std::optional<std::string>& sniffed_ext, std::string_view name_ext);

}  // namespace quorvel
