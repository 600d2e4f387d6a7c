// ImageFormat: the image tools' target formats, their words, the source extensions taken to be of
// each kind and the extension an output gets. The table lives in image_format_table.cpp. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel {

enum class ImageFormat { keep = 0, jpeg = 1, png = 2, webp = 3, gif = 4, bmp = 5, tiff = 6, ico = 7 };

struct ImageFormatEntry {
  ImageFormat format;
  const char* word;
  std::vector<const char*> source_extensions;
  const char* output_extension;
};

// Every format in table order, keep first.
const std::vector<ImageFormatEntry>& image_format_table();

// The format named by a word, or nothing.
std::optional<ImageFormat> image_format_from_word(std::string_view word);
// The source kind a path's extension (lower-cased) names; nothing for any other or no extension.
std::optional<ImageFormat> source_kind_of(const std::string& path);
// "jpg", "png", …; empty for keep.
std::string output_extension(ImageFormat format);
// The path's last extension in lower case, without the dot; empty when there is none.
std::string lower_extension(const std::string& path);

}  // namespace quorvel
