// What inspection learned from a file's bytes (sniffed type, secret kind, image facts), handed to
// classification. Plain data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "understand/devsmart/secret_kind.h"
#include "understand/kinds/file_kind.h"
#include "understand/words/dates.h"

namespace quorvel {

struct ImageFacts {
  std::optional<std::string> camera;  // "Apple iPhone 15", from EXIF make and model
  uint32_t width = 0;
  uint32_t height = 0;
  std::optional<CalendarDate> photo_date;
  bool screenshot_marker = false;  // the file says it is a screenshot
  bool retina_png = false;         // a PNG at 144 dots per inch
  bool is_png = false;
  bool is_bmp = false;             // a Windows bitmap, which screen capture on Windows saves too
};

struct ContentFacts {
  std::string ext;                          // the name's extension, lower-case, without the dot
  std::optional<std::string> sniffed_ext;   // the extension the first bytes call for
  std::optional<FileKind> sniffed_kind;
  bool kind_from_content = false;           // the sniffed kind replaces the name's
  std::optional<SecretKind> secret_kind;
  std::optional<ImageFacts> image;          // only for images whose pixel size could be read
};

}  // namespace quorvel
