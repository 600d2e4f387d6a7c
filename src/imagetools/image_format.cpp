/*
 * Looks up formats in the shared table by word, by file extension or by enum value, going by names
 * alone and never opening a file.
 */
#include "imagetools/image_format.h"

#include <filesystem>

#include "util/text/ascii_text.h"

namespace quorvel {

std::optional<ImageFormat> image_format_from_word(std::string_view word) {
  for (const auto& entry : image_format_table())
    if (word == entry.word) return entry.format;
  return std::nullopt;
}

std::string lower_extension(const std::string& path) {
  // A name such as ".png" counts as having no extension, because its only dot comes first.
  const std::string ext = std::filesystem::path(path).extension().string();
  return ext.empty() ? "" : ascii_lower(ext.substr(1));
}

std::optional<ImageFormat> source_kind_of(const std::string& path) {
  const std::string ext = lower_extension(path);
  for (const auto& entry : image_format_table())
    for (const char* known : entry.source_extensions)
      if (ext == known) return entry.format;
  return std::nullopt;
}

std::string output_extension(ImageFormat format) {
  // Indexes by enum value, so table order must match the enum.
  return image_format_table()[static_cast<int>(format)].output_extension;
}

}  // namespace quorvel
