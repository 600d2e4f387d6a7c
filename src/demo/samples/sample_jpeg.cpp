/*
 * Builds a JPEG by putting a start marker and a freshly made camera block in front of the shared
 * picture, which has no start marker itself.
 */
#include "demo/samples/sample_jpeg.h"

#include "demo/samples/sample_bytes.h"

// Declared as arrays so that the names stand for addresses; their distance is the picture's size.
extern "C" const char quorvel_sample_photo_begin[];
extern "C" const char quorvel_sample_photo_end[];

namespace quorvel {
namespace {

// Make, model and date follow the two directories (at 68); Make first, 6 bytes with its zero.
std::string camera_tiff(std::string_view make, std::string_view model, std::string_view taken) {
  const auto m = uint32_t(model.size());
  // The length is given because the text holds zero bytes. After these 8 bytes the first directory
  // takes 2 + 3 × 12 + 4 = 42 and ends at 50, the second takes 18 and ends at 68.
  std::string out("MM\x00\x2a\x00\x00\x00\x08", 8);
  put_be16(out, 3);
  // The offsets 68 and 74 hold only for a make of 5 bytes and its zero; the date follows the model
  // and its zero at 75 + m.
  append_tiff_entry(out, 271, 2, 6, 68);
  append_tiff_entry(out, 272, 2, m + 1, 74);
  append_tiff_entry(out, 34665, 4, 1, 50);
  put_be32(out, 0);
  put_be16(out, 1);
  append_tiff_entry(out, 36867, 2, 20, 75 + m);
  put_be32(out, 0);
  for (std::string_view text : {make, model, taken}) {
    out += text;
    out.push_back('\0');
  }
  return out;
}

}  // namespace

std::string_view sample_photo_body() {
  return {quorvel_sample_photo_begin, size_t(quorvel_sample_photo_end - quorvel_sample_photo_begin)};
}

std::string make_sample_jpeg(std::string_view make, std::string_view model, std::string_view taken) {
  const std::string tiff = camera_tiff(make, model, taken);
  std::string out("\xFF\xD8\xFF\xE1", 4);
  // The block length counts its own 2 bytes and the 6 of the "Exif" mark, but not the marker
  // before it.
  put_be16(out, uint16_t(6 + tiff.size() + 2));
  out += std::string_view("Exif\x00\x00", 6);
  out += tiff;
  out += sample_photo_body();
  return out;
}

}  // namespace quorvel
