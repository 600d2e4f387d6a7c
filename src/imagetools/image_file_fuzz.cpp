// Fuzz target: the image facts and the size estimate on an arbitrary file. The first byte picks
// the file's extension (which may disagree with its content), the second the job's target format,
// quality and options; the rest is the file (of a small picture while fuzzing, see
// fuzz_picture_size.h), written into a temporary home.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "imagetools/image_estimate.h"
#include "imagetools/image_info.h"
#include "support/imagetools/fuzz_picture_size.h"
#include "support/temp_home.h"

namespace {

quorvel::Job job_from(uint8_t choice) {
  quorvel::Job job;
  job.format = static_cast<quorvel::ImageFormat>(choice % 8);
  job.optimize = choice & 8;
  job.pngSmall = choice & 16;
  job.quality = uint8_t(choice * 7);
  if (choice & 32) job.resize = quorvel::Resize{quorvel::Resize::Mode::percent, uint32_t(choice % 50 + 1)};
  return job;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel::testing::TempHome home;
  // No HEIC name: those go to an outside converter, not to our decoders.
  static const char* const kNames[] = {"a.png", "a.jpg", "a.gif", "a.webp", "a.tif", "a.bmp", "a.ico", "a.jpe"};
  if (size < 2) return 0;
  const std::string_view file(reinterpret_cast<const char*>(data + 2), size - 2);
  if (!quorvel::testing::small_enough_to_fuzz(file)) return 0;
  const std::string path = home.path(kNames[data[0] % 8]).string();
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(file.data(), std::streamsize(file.size()));
  const quorvel::HeifConverter heif;

  const quorvel::ImageInfo info = quorvel::read_image_info(path, heif);
  // An opened image has a size; a failed one has no thumbnail.
  if (info.error ? info.thumb.has_value() : info.width == 0 || info.height == 0) __builtin_trap();
  const quorvel::ImageEstimate estimate = quorvel::estimate_image(path, job_from(data[1]), heif);
  if (estimate.error && estimate.afterBytes != 0) __builtin_trap();
  return 0;
}
