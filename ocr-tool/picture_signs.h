// What the bytes and the name of a picture file tell before it is scaled for recognition: whether
// a WebP stores its pixels losslessly, and whether the picture says it is a screenshot. Pure; the
// recogniser calls it for each image.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "render_scale.h"

namespace quorvel_ocr {

// How many bytes of a file's start the signs are read from.
inline constexpr std::size_t kPictureSignsReadLimit = 262'144;

// Lossless when the WebP file starting with `head` holds a lossless ("VP8L") picture, plainly or in
// an extended file; lossy otherwise (a "VP8 " picture, or bytes that are no WebP file).
ImageCoding webp_coding(std::string_view head);

// The unsigned number of `width` bytes (at most four) at `at`, in the given byte order.
uint32_t number_at(std::string_view bytes, std::size_t at, std::size_t width, bool little_endian);

// The Compression tag of a classic TIFF's first picture (1, none, when the tag is absent); none when
// the bytes are no classic TIFF or its first directory lies outside them.
std::optional<uint16_t> tiff_compression(std::string_view bytes);

// Whether the file's start carries the word "screenshot" in any letter case, as the metadata of
// screenshot tools does (a PNG's Software text "gnome-screenshot", an EXIF comment "Screenshot").
bool marked_as_screenshot(std::string_view head);

// Whether the file name says screenshot ("Screenshot from 2026-03-02 10-14-07.jpg",
// "Screen Shot 2026-03-02 at 10.14.07.webp", "Bildschirmfoto …").
bool named_as_screenshot(std::string_view file_name);

}  // namespace quorvel_ocr
