// WebP through libwebp.
#include <webp/decode.h>
#include <webp/encode.h>

#include "imagetools/image_codecs.h"

namespace quorvel {

// Reads only the header first, so that the size can be refused before the raster is allocated. The
// alpha flag then fixes the channel count, and with it the stride.
Result<Raster> decode_webp(std::string_view bytes) {
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  WebPBitstreamFeatures features;
  if (WebPGetFeatures(data, bytes.size(), &features) != VP8_STATUS_OK) return fail("not a WebP header");
  // A few bytes can code a huge picture; a lossless one is decoded whole into libwebp's own copy first.
  const uint32_t bits = features.format == 2 ? kLosslessWebpBits : 32;
  if (!picture_fits_file(uint32_t(features.width), uint32_t(features.height), bits, PixelCoding::unbounded, bytes.size()))
    return fail("image too large");
  Raster image = make_raster(features.width, features.height, features.has_alpha ? 4 : 3);
  const int stride = int(image.row_bytes());
  // The decoder must match the channel count chosen above, since both write rows at this stride.
  // Each is given the buffer size as its limit and returns null on failure.
  const bool done = features.has_alpha ? WebPDecodeRGBAInto(data, bytes.size(), image.data.data(), image.data.size(), stride)
                                       : WebPDecodeRGBInto(data, bytes.size(), image.data.data(), image.data.size(), stride);
  if (!done) return fail("WebP data is damaged");
  return image;
}

Result<std::string> encode_webp(const Raster& image, int quality) {
  if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION)
    return fail("WebP images can be at most 16383 pixels on a side");
  WebPConfig config;
  if (!WebPConfigPreset(&config, WEBP_PRESET_DEFAULT, float(quality))) return fail("WebP encoder version mismatch");
  // Quality 100 switches to lossless coding, where libwebp takes the quality number as compression
  // effort and not as fidelity; 99 is still lossy.
  if (quality >= 100) {
    config.lossless = 1;
    config.quality = 75;
    config.alpha_compression = 0;
  } else {
    config.alpha_compression = 1;
  }
  const Raster pixels = image.has_alpha() ? to_rgba8(image) : to_rgb8(image);
  WebPPicture picture;
  WebPPictureInit(&picture);
  // Must be set before the import, which stores the pixels as ARGB for lossless coding and
  // converts them to YUV otherwise. The import also allocates from the width and height.
  picture.use_argb = config.lossless;
  picture.width = int(pixels.width);
  picture.height = int(pixels.height);
  const int stride = int(pixels.row_bytes());
  const bool imported = pixels.channels == 4 ? WebPPictureImportRGBA(&picture, pixels.data.data(), stride)
                                             : WebPPictureImportRGB(&picture, pixels.data.data(), stride);
  if (!imported) {
    WebPPictureFree(&picture);
    return fail("WebP encoder is out of memory");
  }
  WebPMemoryWriter writer;
  WebPMemoryWriterInit(&writer);
  picture.writer = WebPMemoryWrite;
  picture.custom_ptr = &writer;
  const bool encoded = WebPEncode(&config, &picture);
  const int error = picture.error_code;
  WebPPictureFree(&picture);
  // Copies the output before the writer's memory is released below. The writer is cleared ahead of
  // the error check so that a failed encode frees it too.
  std::string bytes(reinterpret_cast<const char*>(writer.mem), writer.size);
  WebPMemoryWriterClear(&writer);
  if (!encoded) return fail("WebP encoder failed (code " + std::to_string(error) + ")");
  return bytes;
}

}  // namespace quorvel
