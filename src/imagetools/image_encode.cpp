/*
 * Turns a raster into the bytes of the target format, with the longest path for PNG. encode_image
 * chooses the encoder and first adapts the pixels where a format needs it: JPEG is flattened on
 * white and large icons are shrunk. With pngSmall, a PNG is reduced to at most 256 colours by one
 * of two quantisers, depending on its transparency, and then optimised. Failures come back as
 * errors in the Result, except that a failed optimisation falls back to the plain PNG.
 */
#include <libimagequant.h>

#include <algorithm>
#include <memory>

#include "imagetools/image_codecs.h"
#include "imagetools/image_steps.h"
#include "imagetools/neuquant.h"
#include "imagetools/png_optimize.h"
#include "imagetools/resample.h"

namespace quorvel {
namespace {

// The optimised PNG when the optimiser manages, else the PNG as it is.
std::string optimized_or_same(std::string png) {
  // The PNG is passed without a move, so it is still whole for the fallback.
  auto optimized = optimize_png(png);
  return optimized ? std::move(*optimized) : std::move(png);
}

// Translucent images: NeuQuant over RGBA, fully transparent pixels made uniform first.
Result<std::string> reduce_translucent(Raster rgba) {
  // Invisible pixels may still carry different colours, which would compete for palette entries.
  // Here (200, 10, 10, 0) and (0, 90, 0, 0) both become (0, 0, 0, 0).
  for (size_t i = 0, n = rgba.pixels(); i < n; ++i)
    if (rgba.data[i * 4 + 3] == 0) std::fill_n(&rgba.data[i * 4], 4, 0);
  NeuQuant quantiser(rgba.data, 256, 10);
  const std::vector<uint8_t> palette = quantiser.palette();
  // Each pixel is overwritten with its palette colour, four bytes an entry, so index 3 is read
  // from bytes 12 to 15. The result is still an RGBA raster.
  for (size_t i = 0, n = rgba.pixels(); i < n; ++i) {
    const uint8_t index = quantiser.index_of(&rgba.data[i * 4]);
    std::copy_n(&palette[index * 4], 4, &rgba.data[i * 4]);
  }
  return encode_png(rgba);
}

// Opaque images: libimagequant (k-means refined palette, dithering 0.875) written as palette indices.
Result<std::string> reduce_opaque(const Raster& image) {
  const Raster rgba = to_rgba8(to_rgb8(image));
  std::unique_ptr<liq_attr, decltype(&liq_attr_destroy)> attr(liq_attr_create(), liq_attr_destroy);
  liq_set_max_colors(attr.get(), 256);
  // libimagequant keeps a pointer to the pixels instead of copying them, so rgba must outlive this
  // handle; being declared earlier, it does.
  std::unique_ptr<liq_image, decltype(&liq_image_destroy)> input(
      liq_image_create_rgba(attr.get(), rgba.data.data(), int(rgba.width), int(rgba.height), 0), liq_image_destroy);
  if (!input) return fail("the colour quantiser refused the image");
  liq_result* raw = nullptr;
  if (liq_image_quantize(input.get(), attr.get(), &raw) != LIQ_OK) return fail("the colour quantiser failed");
  std::unique_ptr<liq_result, decltype(&liq_result_destroy)> result(raw, liq_result_destroy);
  // Has to be set before the remapping below, which is the step that applies it.
  liq_set_dithering_level(result.get(), 0.875f);
  std::vector<uint8_t> indices(rgba.pixels());
  if (liq_write_remapped_image(result.get(), input.get(), indices.data(), indices.size()) != LIQ_OK)
    return fail("the colour quantiser failed");
  // Fetched after the remapping, which can still adjust the colours. The palette belongs to
  // result, so its entries are copied out; alpha is fixed at 255, so no transparency gets written.
  const liq_palette* colours = liq_get_palette(result.get());
  std::vector<uint8_t> palette;
  for (unsigned i = 0; i < colours->count; ++i)
    palette.insert(palette.end(), {colours->entries[i].r, colours->entries[i].g, colours->entries[i].b, 255});
  return encode_indexed_png(rgba.width, rgba.height, indices, palette);
}

// Looks at the pixels, not just the layout: an image whose alpha is 255 throughout counts as
// opaque and takes the reduce_opaque path.
bool any_translucent(const Raster& image) {
  if (!image.has_alpha()) return false;
  const Raster rgba = to_rgba8(image);
  for (size_t i = 0, n = rgba.pixels(); i < n; ++i)
    if (rgba.data[i * 4 + 3] < 255) return true;
  return false;
}

Result<std::string> encode_small_png(const Raster& image) {
  auto png = any_translucent(image) ? reduce_translucent(to_rgba8(image)) : reduce_opaque(image);
  if (!png) return png.error();
  return optimized_or_same(std::move(*png));
}

// encode_ico refuses sides over 256, so larger images are scaled to fit: 1024 × 512 becomes 256 ×
// 128. Smaller ones keep their size.
Result<std::string> encode_icon(const Raster& image) {
  if (image.width <= 256 && image.height <= 256) return encode_ico(image);
  uint32_t width = 0, height = 0;
  fit_inside(image.width, image.height, 256, width, height);
  return encode_ico(resample(image, width, height, ResampleFilter::area));
}

}  // namespace

// Out-of-range values move to the nearest end: 0 becomes 1 and 150 becomes 100.
int clamped_quality(int quality) { return std::clamp(quality, 1, 100); }

Result<std::string> encode_image(const Raster& image, ImageFormat target, const Job& job) {
  const int quality = clamped_quality(job.quality);
  switch (target) {
    // The caller must have settled on a real format by now; "keep" names no encoder.
    case ImageFormat::keep: return fail("No format chosen");
    case ImageFormat::jpeg: return encode_jpeg(flatten_on_white(image), quality);
    case ImageFormat::png: {
      if (job.pngSmall) return encode_small_png(image);
      auto png = encode_png(image);
      // An encoding error and a PNG that needs no optimising leave by the same return.
      if (!png || !job.optimize) return png;
      return optimized_or_same(std::move(*png));
    }
    case ImageFormat::webp: return encode_webp(image, quality);
    case ImageFormat::gif: return encode_gif(image);
    case ImageFormat::bmp: return encode_bmp(image);
    case ImageFormat::tiff: return encode_tiff(image);
    case ImageFormat::ico: return encode_icon(image);
  }
  // Reached only by a value outside the enumerators handled above.
  return fail("No format chosen");
}

}  // namespace quorvel
