// Pictures of words for recognition tests, drawn black on white by ImageMagick's convert (which
// scripts/setup installs) in the DejaVu Sans font.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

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

// One line of text in a screenshot's window, and its height in pixels (a screen at 100 % shows
// text at 13 to 15 pixels).
struct ScreenLine {
  std::string text;
  int pixels = 14;
};

// A screenshot of a `width` x `height` desktop (at least 1200 x 800): a blue background and one
// light mail window over its upper left (a title bar, a sidebar of three folders) whose reading
// pane shows `lines` one below the other, dark grey on light; saved in the format the path's
// extension names, with convert's `save_options` ("-quality", "90"); true on success.
bool write_screenshot(const std::filesystem::path& path, int width, int height, const std::vector<ScreenLine>& lines,
                      const std::vector<std::string>& save_options = {});

// A mail from Northwind Traders about invoice INV-20417 to Margaret Hollis (12 Harbour Lane,
// Tidewater; 1,234.56 EUR due 2026-03-14; reference QX-7731; "Payment by bank transfer"), in
// lines of 13 to 15 pixels, as a screen at 100 % shows it.
const std::vector<ScreenLine>& invoice_mail_lines();

// The picture's grey pixels; empty pixels when convert failed.
GrayImage text_gray_image(const TextPicture& picture);

}  // namespace quorvel::testing
