// Fuzz target: the EXIF reader on arbitrary images (JPEG, TIFF, PNG, WebP and HEIF containers);
// the camera it gives is short valid UTF-8 and the photo date a real day.
#include <cstddef>
#include <cstdint>

#include "understand/image/exif_facts.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const ExifFacts facts = read_exif_facts(std::string_view(reinterpret_cast<const char*>(data), size));
  if (facts.camera && (facts.camera->empty() || facts.camera->size() > 2 * 128 + 1 || !utf8::is_valid(*facts.camera))) {
    __builtin_trap();
  }
  if (facts.photo_date && !facts.photo_date->ok()) __builtin_trap();
  return 0;
}
