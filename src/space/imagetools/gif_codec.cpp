// GIF through giflib: the first frame on its logical screen, the frame count for the animation
// check (streamed, stopping at the second frame), and a one-frame writer with a NeuQuant palette.
#include <cstring>
#include <memory>

#include <gif_lib.h>

#include "space/imagetools/gif_frames.h"
#include "space/imagetools/image_codecs.h"
#include "space/imagetools/neuquant.h"

namespace quorvel {
namespace {

struct GifInput {
  std::string_view bytes;
  size_t at = 0;
};

// Hands out at most what is left, and giflib takes a short count as a failed read. at never passes
// the size, so the subtraction cannot wrap.
int read_input(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  const size_t n = std::min<size_t>(length, in->bytes.size() - in->at);
  std::memcpy(buffer, in->bytes.data() + in->at, n);
  in->at += n;
  return int(n);
}

// giflib takes a count other than length as a failed write; the append takes the whole block.
int write_output(GifFileType* gif, const GifByteType* buffer, int length) {
  static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(buffer), length);
  return length;
}

struct GifCloser {
  void operator()(GifFileType* gif) const {
    int error = 0;
    DGifCloseFile(gif, &error);
  }
};

// giflib keeps the pointer to input in UserData, so input must outlive the returned handle; both
// callers declare it first.
std::unique_ptr<GifFileType, GifCloser> open_gif(GifInput& input) {
  int error = 0;
  return std::unique_ptr<GifFileType, GifCloser>(DGifOpen(&input, read_input, &error));
}

// The transparent colour index the frame's graphics control block names, or -1.
int transparent_index(const SavedImage& frame) {
  GraphicsControlBlock control;
  for (int i = 0; i < frame.ExtensionBlockCount; ++i)
    if (frame.ExtensionBlocks[i].Function == GRAPHICS_EXT_FUNC_CODE &&
        DGifExtensionToGCB(frame.ExtensionBlocks[i].ByteCount, frame.ExtensionBlocks[i].Bytes, &control) == GIF_OK)
      return control.TransparentColor;
  return -1;
}

}  // namespace

// Steps from record to record without decoding pixels and stops at the second image descriptor,
// before that frame's data. Input that breaks off earlier counts as having no second frame.
bool gif_has_second_frame(std::string_view bytes) {
  GifInput input{bytes};
  auto gif = open_gif(input);
  if (!gif) return false;
  int frames = 0;
  GifRecordType record;
  while (DGifGetRecordType(gif.get(), &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    GifByteType* block = nullptr;
    int code = 0;
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return false;
      if (++frames == 2) return true;
      if (DGifGetCode(gif.get(), &code, &block) != GIF_OK) return false;
      // A record's data blocks must be read to the end, marked by a null block, before the next
      // record type can be read.
      while (block)
        if (DGifGetCodeNext(gif.get(), &block) != GIF_OK) return false;
    } else if (record == EXTENSION_RECORD_TYPE) {
      if (DGifGetExtension(gif.get(), &code, &block) != GIF_OK) return false;
      while (block)
        if (DGifGetExtensionNext(gif.get(), &block) != GIF_OK) return false;
    }
  }
  return false;
}

Result<Raster> decode_gif(std::string_view bytes) {
  GifInput input{bytes};
  auto gif = open_gif(input);
  if (!gif) return fail("not a GIF header");
  // A failed read is reported only when no image was recorded, so a file broken in a later frame
  // still gives its first.
  if (DGifSlurp(gif.get()) != GIF_OK && gif->ImageCount == 0) return fail(GifErrorString(gif->Error));
  if (gif->ImageCount == 0) return fail("GIF holds no image");
  const SavedImage& frame = gif->SavedImages[0];
  // A frame's own colour table takes precedence over the screen's.
  const ColorMapObject* map = frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
  if (!map) return fail("GIF has no colour table");
  const uint32_t width = std::max<int>(gif->SWidth, 1), height = std::max<int>(gif->SHeight, 1);
  Raster image = make_raster(width, height, 4);
  const int transparent = transparent_index(frame);
  const GifImageDesc& at = frame.ImageDesc;
  for (int y = 0; y < at.Height; ++y) {
    for (int x = 0; x < at.Width; ++x) {
      // The frame may reach past the screen and is clipped: on a screen 10 wide, a frame at Left 8
      // has its x = 2 at column 10, which is skipped.
      const uint32_t cx = at.Left + x, cy = at.Top + y;
      if (cx >= width || cy >= height) continue;
      const int index = frame.RasterBits[size_t(y) * at.Width + x];
      // Transparent pixels and indices beyond the table stay as make_raster left them.
      if (index == transparent || index >= map->ColorCount) continue;
      uint8_t* px = &image.data[(size_t(cy) * width + cx) * 4];
      px[0] = map->Colors[index].Red, px[1] = map->Colors[index].Green, px[2] = map->Colors[index].Blue, px[3] = 255;
    }
  }
  return image;
}

Result<std::string> encode_gif(const Raster& image) {
  if (image.width > 65535 || image.height > 65535) return fail("GIF images can be at most 65535 pixels on a side");
  const Raster rgba = to_rgba8(image);
  std::vector<uint8_t> opaque;
  bool any_transparent = false;
  // GIF has no partial transparency, so alpha below 128 makes a pixel transparent and the rest
  // opaque. Transparent pixels are kept out of the samples so that they do not influence the
  // palette.
  for (size_t i = 0, n = rgba.pixels(); i < n; ++i) {
    if (rgba.data[i * 4 + 3] < 128) {
      any_transparent = true;
      continue;
    }
    opaque.insert(opaque.end(), {rgba.data[i * 4], rgba.data[i * 4 + 1], rgba.data[i * 4 + 2], 255});
  }
  // With transparency the palette is limited to 255 colours, 0 to 254, which leaves index 255 free
  // to mean transparent.
  NeuQuant quantiser(opaque, any_transparent ? 255 : 256, 10);
  const std::vector<uint8_t> palette = quantiser.palette();
  const int transparent = any_transparent ? 255 : -1;
  // The table has 256 entries even if the palette fills fewer, because giflib accepts only
  // power-of-two sizes.
  std::vector<GifColorType> colours(256);
  for (size_t i = 0; i < palette.size() / 4; ++i) colours[i] = {palette[i * 4], palette[i * 4 + 1], palette[i * 4 + 2]};
  std::vector<GifByteType> indices(rgba.pixels());
  for (size_t i = 0; i < indices.size(); ++i)
    indices[i] = rgba.data[i * 4 + 3] < 128 ? GifByteType(transparent) : quantiser.index_of(&rgba.data[i * 4]);

  std::string out;
  int error = 0;
  GifFileType* gif = EGifOpen(&out, write_output, &error);
  if (!gif) return fail(GifErrorString(error));
  ColorMapObject* map = GifMakeMapObject(256, colours.data());
  bool ok = EGifPutScreenDesc(gif, int(rgba.width), int(rgba.height), 8, 0, map) == GIF_OK;
  // The control block applies to the image after it, so it is written before the image descriptor.
  if (ok && transparent >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  }
  // The null table makes the frame use the screen's. After a failure ok skips the remaining
  // writes, but the map and the handle are still released.
  ok = ok && EGifPutImageDesc(gif, 0, 0, int(rgba.width), int(rgba.height), false, nullptr) == GIF_OK;
  for (uint32_t y = 0; ok && y < rgba.height; ++y)
    ok = EGifPutLine(gif, &indices[size_t(y) * rgba.width], int(rgba.width)) == GIF_OK;
  // Read before EGifCloseFile, which frees gif.
  const int failure = gif->Error;
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  if (!ok) return fail(GifErrorString(failure));
  return out;
}

}  // namespace quorvel
