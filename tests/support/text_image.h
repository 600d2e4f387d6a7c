// Pictures of words for recognition tests, drawn black on white by ImageMagick's convert (which
// scripts/setup installs) in the DejaVu Sans font.
#pragma once

#include <filesystem>
#include <string>

#include "support/pdf_maker.h"

namespace quorvel::testing {

// What to draw: `text` ("\n" between lines) at `point_size` on a `width` x `height` white picture.
struct TextPicture {
  std::string text;
  int width = 800;
  int height = 200;
  int point_size = 48;
};

// Writes the picture to `path` in the format its extension names; true on success.
bool write_text_picture(const TextPicture& picture, const std::filesystem::path& path);

// A 12-megapixel camera JPEG of a printed receipt ("CORNER BAKERY", dated 2026-03-14, "TOTAL 6.10")
// lying on a textured table, with sensor grain everywhere; true on success.
bool write_receipt_photo(const std::filesystem::path& path);

// The picture's grey pixels; empty pixels when convert failed.
GrayImage text_gray_image(const TextPicture& picture);

}  // namespace quorvel::testing
