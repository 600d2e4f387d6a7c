// GIF through giflib: the first frame on its logical screen, the frame count for the animation
// check (stopping at the second frame), and a one-frame writer with a NeuQuant palette. Reading is
// streamed record by record, never DGifSlurp, which decodes every frame before its size is seen.
#include <cstring>
#include <memory>
#include <vector>

#include <gif_lib.h>

#include "imagetools/gif_frames.h"
#include "imagetools/image_codecs.h"
#include "imagetools/neuquant.h"

namespace quorvel {
namespace {

struct GifInput {
  std::string_view bytes;
  size_t at = 0;
};

int read_input(GifFileType* gif, GifByteType* buffer, int length) {
  auto* in = static_cast<GifInput*>(gif->UserData);
  const size_t n = std::min<size_t>(length, in->bytes.size() - in->at);
  std::memcpy(buffer, in->bytes.data() + in->at, n);
  in->at += n;
  return int(n);
}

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

std::unique_ptr<GifFileType, GifCloser> open_gif(GifInput& input) {
  int error = 0;
  return std::unique_ptr<GifFileType, GifCloser>(DGifOpen(&input, read_input, &error));
}

// giflib's reason for its last error; it has no text for codes it does not know.
const char* gif_reason(const GifFileType* gif) {
  const char* reason = GifErrorString(gif->Error);
  return reason ? reason : "GIF data is damaged";
}

// Reads an extension's blocks; a graphics control block sets the transparent index of the next frame.
bool skip_extension(GifFileType* gif, int& transparent) {
  GifByteType* block = nullptr;
  int code = 0;
  if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
  GraphicsControlBlock control;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK)
    transparent = control.TransparentColor;
  while (block)
    if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
  return true;
}

// The rows of an interlaced frame come in four passes: every 8th from 0, every 8th from 4, every
// 4th from 2, every 2nd from 1. Answers the frame row of the n-th row read.
uint32_t interlaced_row(uint32_t n, uint32_t height) {
  static const uint32_t kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass) {
    const uint32_t rows = height > kStart[pass] ? (height - kStart[pass] + kStep[pass] - 1) / kStep[pass] : 0;
    if (n < rows) return kStart[pass] + n * kStep[pass];
    n -= rows;
  }
  return height;
}

// Draws the frame whose descriptor was just read onto a width × height RGBA canvas, row by row, so
// memory follows the canvas. Every frame is held to the pixel cap before a row is read: its own
// size, not the screen's, decides how long decoding takes.
Result<Raster> first_frame(GifFileType* gif, uint32_t width, uint32_t height, int transparent) {
  const GifImageDesc& at = gif->Image;
  if (at.Width <= 0 || at.Height <= 0) return fail("GIF frame is empty");
  if (!within_pixel_cap(at.Width, at.Height)) return fail("GIF frame is too large");
  const ColorMapObject* map = at.ColorMap ? at.ColorMap : gif->SColorMap;
  if (!map) return fail("GIF has no colour table");
  Raster image = make_raster(width, height, 4);
  std::vector<GifPixelType> line(size_t(at.Width));
  for (uint32_t n = 0; n < uint32_t(at.Height); ++n) {
    if (DGifGetLine(gif, line.data(), at.Width) != GIF_OK) return fail(gif_reason(gif));
    const uint64_t cy = uint64_t(at.Top) + (at.Interlace ? interlaced_row(n, at.Height) : n);
    if (cy >= height) continue;
    for (uint32_t x = 0; x < uint32_t(at.Width); ++x) {
      const uint64_t cx = uint64_t(at.Left) + x;
      const int index = line[x];
      if (cx >= width || index == transparent || index >= map->ColorCount) continue;
      uint8_t* px = &image.data[(cy * width + cx) * 4];
      px[0] = map->Colors[index].Red, px[1] = map->Colors[index].Green, px[2] = map->Colors[index].Blue, px[3] = 255;
    }
  }
  return image;
}

}  // namespace

bool gif_has_second_frame(std::string_view bytes) {
  GifInput input{bytes};
  auto gif = open_gif(input);
  if (!gif) return false;
  int frames = 0, transparent = -1;
  GifRecordType record;
  while (DGifGetRecordType(gif.get(), &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return false;
      if (++frames == 2) return true;
      GifByteType* block = nullptr;
      int code = 0;
      if (DGifGetCode(gif.get(), &code, &block) != GIF_OK) return false;
      while (block)
        if (DGifGetCodeNext(gif.get(), &block) != GIF_OK) return false;
    } else if (record == EXTENSION_RECORD_TYPE && !skip_extension(gif.get(), transparent)) {
      return false;
    }
  }
  return false;
}

Result<Raster> decode_gif(std::string_view bytes) {
  GifInput input{bytes};
  auto gif = open_gif(input);
  if (!gif) return fail("not a GIF header");
  const uint32_t width = std::max<int>(gif->SWidth, 1), height = std::max<int>(gif->SHeight, 1);
  if (!within_pixel_cap(width, height)) return fail("GIF screen is too large");
  // The screen is drawn from the frames' data, a byte a pixel before LZW.
  if (!picture_fits_file(width, height, 8, PixelCoding::lzw, bytes.size())) return fail(kMoreImageDataThanFileHolds);
  int transparent = -1;
  GifRecordType record;
  while (DGifGetRecordType(gif.get(), &record) == GIF_OK && record != TERMINATE_RECORD_TYPE) {
    if (record == IMAGE_DESC_RECORD_TYPE) {
      if (DGifGetImageDesc(gif.get()) != GIF_OK) return fail(gif_reason(gif.get()));
      return first_frame(gif.get(), width, height, transparent);
    }
    if (record == EXTENSION_RECORD_TYPE && !skip_extension(gif.get(), transparent)) return fail(gif_reason(gif.get()));
  }
  return fail("GIF holds no image");
}

Result<std::string> encode_gif(const Raster& image) {
  if (image.width > 65535 || image.height > 65535) return fail("GIF images can be at most 65535 pixels on a side");
  const Raster rgba = to_rgba8(image);
  std::vector<uint8_t> opaque;
  bool any_transparent = false;
  for (size_t i = 0, n = rgba.pixels(); i < n; ++i) {
    if (rgba.data[i * 4 + 3] < 128) {
      any_transparent = true;
      continue;
    }
    opaque.insert(opaque.end(), {rgba.data[i * 4], rgba.data[i * 4 + 1], rgba.data[i * 4 + 2], 255});
  }
  NeuQuant quantiser(opaque, any_transparent ? 255 : 256, 10);
  const std::vector<uint8_t> palette = quantiser.palette();
  const int transparent = any_transparent ? 255 : -1;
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
  if (ok && transparent >= 0) {
    GraphicsControlBlock control{DISPOSAL_UNSPECIFIED, false, 0, transparent};
    GifByteType extension[4];
    const size_t length = EGifGCBToExtension(&control, extension);
    ok = EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) == GIF_OK;
  }
  ok = ok && EGifPutImageDesc(gif, 0, 0, int(rgba.width), int(rgba.height), false, nullptr) == GIF_OK;
  for (uint32_t y = 0; ok && y < rgba.height; ++y)
    ok = EGifPutLine(gif, &indices[size_t(y) * rgba.width], int(rgba.width)) == GIF_OK;
  const int failure = gif->Error;
  GifFreeMapObject(map);
  EGifCloseFile(gif, &error);
  if (!ok) return fail(GifErrorString(failure));
  return out;
}

}  // namespace quorvel
