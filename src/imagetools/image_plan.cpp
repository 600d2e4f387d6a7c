/*
 * Decides what is to be done with one image and does the part that happens in memory.
 * load_and_plan turns animations away first, settles the target format from the job or the file's
 * extension, opens the picture, resizes it if asked, and refuses last of all when nothing would
 * change. The animation check reads the file on its own, so a GIF or WebP that passes it is read a
 * second time by open_image.
 */
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "imagetools/gif_frames.h"
#include "imagetools/image_steps.h"

namespace quorvel {
namespace {

// side × scale rounded half away from zero, kept within 1..4,294,967,295.
uint32_t scaled_side(uint32_t side, double scale) {
  const double value = std::round(double(side) * scale);
  // The limits are applied before the cast, because converting a double outside the range of
  // uint32_t is undefined.
  const double limited = std::clamp(value, 0.0, double(std::numeric_limits<uint32_t>::max()));
  return std::max<uint32_t>(1, uint32_t(limited));
}

}  // namespace

bool is_animated(const std::string& path) {
  const std::string ext = lower_extension(path);
  if (ext != "webp" && ext != "gif") return false;
  auto bytes = read_file_bytes(path);
  // An unreadable file counts as still, which leaves it to open_image to report the reason.
  if (!bytes) return false;
  if (ext == "webp") return bytes->find("ANIM") != std::string::npos;
  if (ext == "gif") return gif_has_second_frame(*bytes);
  return false;
}

void resized_size(uint32_t width, uint32_t height, const Resize& resize, bool no_enlarge, uint32_t& out_width,
                  uint32_t& out_height) {
  const double w = width, h = height;
  double scale = 1;
  switch (resize.mode) {
    case Resize::Mode::width: scale = resize.value / w; break;
    case Resize::Mode::height: scale = resize.value / h; break;
    // The smaller ratio makes both sides fit: 4000×3000 into 1000×1000 takes min(0.25, 0.333) and
    // gives 1000×750.
    case Resize::Mode::fit: scale = std::min(resize.width / w, resize.height / h); break;
    case Resize::Mode::percent: scale = resize.value / 100.0; break;
  }
  if (no_enlarge && scale >= 1) scale = 1;
  out_width = scaled_side(width, scale);
  out_height = scaled_side(height, scale);
}

Result<PlannedImage> load_and_plan(const std::string& path, const Job& job, ResampleFilter filter, const HeifConverter& heif) {
  if (is_animated(path)) return fail("Animated image — skipped so the animation isn't lost");
  const std::optional<ImageFormat> source = source_kind_of(path);
  ImageFormat target = job.format;
  // An extension with no known format leaves source empty. Empty is unequal to any target, so such
  // a file always counts as converting.
  if (target == ImageFormat::keep) target = source.value_or(ImageFormat::png);
  auto opened = open_image(path, heif);
  if (!opened) return opened.error();
  PlannedImage plan;
  plan.sourceWidth = opened->width;
  plan.sourceHeight = opened->height;
  plan.width = opened->width;
  plan.height = opened->height;
  if (job.resize) {
    uint32_t width = 0, height = 0;
    resized_size(opened->width, opened->height, *job.resize, job.noEnlarge, width, height);
    // The sizes are compared, not the request, so a resize to the picture's own size is not one.
    if (width != opened->width || height != opened->height) {
      // An unbounded percent or size would ask for more memory than any machine has.
      if (uint64_t(width) * height > kMaxImagePixels) return image_too_large(width, height);
      // This replaces the opened picture, which is why the source sizes were stored earlier.
      opened = resample(*opened, width, height, filter);
      plan.resized = true;
      plan.width = width;
      plan.height = height;
    }
  }
  // Has to wait until here, since only the computed size tells whether the resize changes
  // anything.
  if (!plan.resized && source == target && !job.optimize)
    return fail("Nothing to do — choose a format, a size or Optimize");
  plan.image = std::move(*opened);
  plan.converting = source != target;
  plan.target = target;
  return plan;
}

}  // namespace quorvel
