// Walks the marker segments at the head of a JPEG (up to the start of the compressed image
// data), for the image-size and EXIF readers. Bounded by the bytes given: every step moves
// forward, and a damaged or cut header simply ends the walk. Pure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace quorvel {

struct JpegSegment {
  uint8_t marker = 0;     // the byte after 0xFF: 0xE1 for APP1, 0xC0 for a baseline frame ...
  std::string_view body;  // the bytes after the length field; shorter when the input is cut
};

class JpegSegments {
 public:
  // Nothing is walked unless the bytes begin with the start-of-image marker.
  explicit JpegSegments(std::string_view bytes);

  // The next segment; nothing at the start of scan, the end of image, a damaged marker or the
  // end of the bytes.
  std::optional<JpegSegment> next();

 private:
  std::string_view bytes_;
  size_t pos_;
};

}  // namespace quorvel
