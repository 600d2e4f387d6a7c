// The demo's PNG pictures: schematic application windows and text in a dot font, indexed with
// one bit a pixel and stored (uncompressed) zlib blocks, optionally marked as screenshots the way
// a screenshot tool marks them (144 dpi and an Exif comment). Pure; no lock.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorvel {

// A zlib stream of stored deflate blocks (at most 65,535 bytes each) with its Adler-32.
std::string zlib_stored(std::string_view bytes);

// A w x h window pattern on the background colour (0xRRGGBB read as its three low bytes, least
// significant first, as the palette entry) in the accent colour; h is at least 12.
std::string make_pattern_png(uint32_t width, uint32_t height, uint32_t colour, bool screenshot);

// The text ("\n" between lines) in black capitals, six pixels a dot, on white.
std::string make_text_png(std::string_view text);

// The PNG with a pHYs chunk (144 dpi) and an eXIf chunk (screenshot_exif) put before its first
// IDAT chunk, or just after the IHDR chunk when there is none.
std::string mark_as_screenshot(std::string_view png);

// A 62-byte big-endian TIFF whose Exif UserComment is "Screenshot".
std::string screenshot_exif();

}  // namespace quorvel
