/*
 * Holds the one table that the format lookups search or index.
 */
#include "imagetools/image_format.h"

namespace quorvel {

const std::vector<ImageFormatEntry>& image_format_table() {
  // Built once on first use and kept, so the returned reference stays valid. Rows must follow the
  // enum's values, because output_extension indexes by them.
  static const std::vector<ImageFormatEntry> table{
      {ImageFormat::keep, "keep", {}, ""},
      {ImageFormat::jpeg, "jpeg", {"jpg", "jpeg", "jfif"}, "jpg"},
      {ImageFormat::png, "png", {"png"}, "png"},
      {ImageFormat::webp, "webp", {"webp"}, "webp"},
      {ImageFormat::gif, "gif", {"gif"}, "gif"},
      {ImageFormat::bmp, "bmp", {"bmp"}, "bmp"},
      {ImageFormat::tiff, "tiff", {"tif", "tiff"}, "tiff"},
      {ImageFormat::ico, "ico", {"ico"}, "ico"},
  };
  return table;
}

}  // namespace quorvel
