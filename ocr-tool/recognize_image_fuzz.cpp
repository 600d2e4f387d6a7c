// Fuzz target: the recognition tool's image requests: any bytes as the image file it is asked to
// read, the first byte picking the file's extension (the image library goes by the content).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "recognize.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel::testing::ScratchFile files[] = {
      quorvel::testing::ScratchFile("recognize-fuzz-XXXXXX", ".png"),
      quorvel::testing::ScratchFile("recognize-fuzz-XXXXXX", ".jpg"),
      quorvel::testing::ScratchFile("recognize-fuzz-XXXXXX", ".tif"),
      quorvel::testing::ScratchFile("recognize-fuzz-XXXXXX", "")};
  if (size == 0) return 0;
  const auto& file = files[data[0] % 4];
  const auto path = file.hold(std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1));
  (void)quorvel_ocr::recognize_image_file(path.c_str());
  return 0;
}
