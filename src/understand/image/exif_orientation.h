// How a picture is to be turned to be shown upright, as its EXIF block states it (tag 274). Read by
// the image tools and the recognition tool before they use a picture's pixels. Pure.
#pragma once

#include <string_view>

namespace quorvel {

// The EXIF orientation 1..8 a JPEG, PNG or WebP picture states; 0 when it states none or another
// value. A TIFF's own Orientation is applied by its reader, and a HEIF or AVIF picture is turned by
// its own transformation properties, which its converter applies (its EXIF copy is not used again).
int stated_exif_orientation(std::string_view bytes);

}  // namespace quorvel
