// What an image's EXIF block says that classification uses: the camera (Make and Model), the
// day the photo was taken (DateTimeOriginal) and whether its UserComment calls it a screenshot.
// Called by the image-facts reader; bounded by the bytes given, never fails. Pure.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "understand/words/dates.h"

namespace quorvel {

struct ExifFacts {
  std::optional<std::string> camera;       // "Apple iPhone 15"; the model alone when it begins with the make
  std::optional<CalendarDate> photo_date;  // the date part of DateTimeOriginal
  bool screenshot_comment = false;         // UserComment contains "Screenshot"
};

// The facts of the EXIF block the image carries (see exif_block.h); empty facts when it has none.
ExifFacts read_exif_facts(std::string_view image);

}  // namespace quorvel
