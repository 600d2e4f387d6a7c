// JPEG through libjpeg-turbo; its errors jump back here instead of ending the process.
#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

#include "imagetools/image_codecs.h"

namespace quorvel {
namespace {

struct JumpingErrors {
  jpeg_error_mgr manager;
  std::jmp_buf back;
  char message[JMSG_LENGTH_MAX] = {};
};

void jump_back(j_common_ptr info) {
  auto* errors = reinterpret_cast<JumpingErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->back, 1);
}

void ignore_warning(j_common_ptr, int) {}

// A progressive file may hold any number of scans, each a pass over the whole image: a few hundred
// bytes could cost minutes. Real encoders write at most a few dozen.
constexpr int kMaxScans = 500;

void limit_scans(j_common_ptr common) {
  const auto* info = reinterpret_cast<j_decompress_ptr>(common);
  if (info->input_scan_number <= kMaxScans) return;
  auto* errors = reinterpret_cast<JumpingErrors*>(common->err);
  std::snprintf(errors->message, sizeof errors->message, "more than %d scans", kMaxScans);
  std::longjmp(errors->back, 1);
}

// Why the picture the header states is refused before decoding; none when it may be read.
// Huffman-coded data spends at least a bit on each 8×8 block; arithmetic coding can spend less, so
// it is bound by what decoding it holds.
const char* refusal_before_decoding(const jpeg_decompress_struct& info, size_t file_bytes) {
  const uint32_t width = info.image_width, height = info.image_height;
  if (!within_pixel_cap(width, height)) return "image too large";
  if (info.arith_code) {
    const uint32_t bits = arithmetic_jpeg_bits(uint32_t(info.num_components));
    return picture_fits_file(width, height, bits, PixelCoding::unbounded, file_bytes) ? nullptr : "image too large";
  }
  return picture_fits_file(width, height, 1, PixelCoding::jpeg_huffman, file_bytes) ? nullptr
                                                                                     : kMoreImageDataThanFileHolds;
}

}  // namespace

Result<Raster> decode_jpeg(std::string_view bytes) {
  jpeg_decompress_struct info{};
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jump_back;
  errors.manager.emit_message = ignore_warning;
  jpeg_progress_mgr progress{};
  progress.progress_monitor = limit_scans;
  info.progress = &progress;
  Raster* volatile image = new Raster;
  if (setjmp(errors.back)) {
    jpeg_destroy_decompress(&info);
    delete image;
    return fail(errors.message);
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
  jpeg_read_header(&info, TRUE);
  if (const char* refused = refusal_before_decoding(info, bytes.size())) {
    jpeg_destroy_decompress(&info);
    delete image;
    return fail(refused);
  }
  info.out_color_space = info.jpeg_color_space == JCS_GRAYSCALE ? JCS_GRAYSCALE
                         : (info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK) ? JCS_CMYK
                                                                                                     : JCS_RGB;
  jpeg_start_decompress(&info);
  const bool cmyk = info.out_color_space == JCS_CMYK;
  *image = make_raster(info.output_width, info.output_height, cmyk ? 4 : info.output_components);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = &image->data[size_t(info.output_scanline) * image->row_bytes()];
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  Raster out = std::move(*image);
  delete image;
  if (cmyk) {  // Adobe's inverted CMYK, as cameras and scanners write it
    Raster rgb = make_raster(out.width, out.height, 3);
    for (size_t i = 0, n = out.pixels(); i < n; ++i)
      for (int c = 0; c < 3; ++c) rgb.data[i * 3 + c] = uint8_t(out.data[i * 4 + c] * out.data[i * 4 + 3] / 255);
    return rgb;
  }
  return out;
}

Result<std::string> encode_jpeg(const Raster& rgb, int quality) {
  jpeg_compress_struct info{};
  JumpingErrors errors;
  info.err = jpeg_std_error(&errors.manager);
  errors.manager.error_exit = jump_back;
  unsigned char* volatile buffer = nullptr;
  unsigned long size = 0;
  if (setjmp(errors.back)) {
    jpeg_destroy_compress(&info);
    std::free(buffer);
    return fail(errors.message);
  }
  jpeg_create_compress(&info);
  unsigned char* out = nullptr;
  jpeg_mem_dest(&info, &out, &size);
  info.image_width = rgb.width;
  info.image_height = rgb.height;
  info.input_components = rgb.channels;
  info.in_color_space = rgb.channels == 1 ? JCS_GRAYSCALE : JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  for (int c = 0; c < info.num_components; ++c) {
    info.comp_info[c].h_samp_factor = 1;
    info.comp_info[c].v_samp_factor = 1;
  }
  jpeg_start_compress(&info, TRUE);
  buffer = out;
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(&rgb.data[size_t(info.next_scanline) * rgb.row_bytes()]);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  buffer = out;
  std::string bytes(reinterpret_cast<const char*>(out), size);
  jpeg_destroy_compress(&info);
  std::free(out);
  return bytes;
}

}  // namespace quorvel
