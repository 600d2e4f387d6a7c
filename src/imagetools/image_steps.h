// The per-image steps the image tools are built from: open (with the HEIC/HEIF/AVIF detour through
// heif-convert), the animation check, load-and-plan, the encoder. They touch no application state
// and write nothing but the detour's private temporary folder; safe on several threads at once.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/result.h"
#include "imagetools/decode_in_child.h"
#include "imagetools/image_job.h"
#include "imagetools/raster.h"
#include "imagetools/resample.h"
#include "understand/image/heif_conversion.h"

namespace quorvel {

struct PlannedImage {
  Raster image;
  uint32_t sourceWidth = 0;
  uint32_t sourceHeight = 0;
  bool resized = false;
  uint32_t width = 0;
  uint32_t height = 0;
  bool converting = false;
  ImageFormat target = ImageFormat::png;  // never keep
};

// A read-only descriptor of `path` when it is a regular file of at most kMaxImageFileBytes, opened
// without waiting (FIFOs and devices are refused at once). Errors: "{strerror} (os error {n})",
// "Not a regular file", "File is too large for an image ({n} MB; at most {m} MB)".
Result<int> open_image_file(const std::filesystem::path& path);

// The whole file, opened as open_image_file does, with its errors.
Result<std::string> read_file_bytes(const std::filesystem::path& path);

// The decoded image with its EXIF orientation applied. Errors: the system's text, "Unsupported or
// damaged image", "Image is too large ({w}×{h})", "Could not decode image", and for HEIC/HEIF/AVIF
// "Could not read this HEIC image" / "Could not read the converted image"; causes after ": ".
Result<Raster> open_image(const std::string& path, const HeifConverter& heif);

// "Image is too large ({w}×{h})": the refusal of an image above kMaxImagePixels, opened or resized.
Error image_too_large(uint64_t width, uint64_t height);

// True for a WebP holding "ANIM" anywhere, or a GIF with a second frame; false for anything else,
// unreadable files included.
bool is_animated(const std::string& path);

// Checks, opens and (when the job asks) resizes one image and settles its target. Errors: the
// animation and nothing-to-do sentences, "Image is too large ({w}×{h})" for a resize target above
// kMaxImagePixels, and open_image's errors unchanged.
Result<PlannedImage> load_and_plan(const std::string& path, const Job& job, ResampleFilter filter, const HeifConverter& heif);

// The new size a resize rule gives a width × height image (each side at least 1).
void resized_size(uint32_t width, uint32_t height, const Resize& resize, bool no_enlarge, uint32_t& out_width,
                  uint32_t& out_height);

// The image as a file of `target` with the job's quality, optimize and pngSmall. "No format chosen" for keep.
Result<std::string> encode_image(const Raster& image, ImageFormat target, const Job& job);

// The quality the JPEG and WebP writers get: 0 raised to 1, above 100 lowered to 100.
int clamped_quality(int quality);

}  // namespace quorvel
