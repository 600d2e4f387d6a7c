/* Makes the picture the demo's two sample photos share: a synthetic 640 x 480 colour picture
 * (gradients and a few discs, no photograph of anyone), baseline JPEG with a JFIF header, an Exif
 * block holding only the colour space and the pixel size, an APP13 block that pads the segments to
 * exactly 15,980 bytes, and a restart interval of 40. Writes everything after the start-of-image
 * marker, the bytes the demo embeds in src/demo/resources/sample_photo_body.jpg.
 *
 *   cc -O2 -o /tmp/make_demo_photo scripts/make_demo_photo.c -ljpeg -lm
 *   /tmp/make_demo_photo src/demo/resources/sample_photo_body.jpg
 */
#include <stddef.h>
#include <stdio.h>
/* jpeglib.h needs size_t and FILE first. */
#include <jpeglib.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

enum { kWidth = 640, kHeight = 480, kBodySize = 15980 };

static void pixel(int x, int y, unsigned char* rgb) {
  double sky = (double)y / kHeight;
  double r = 70 + 120 * sky, g = 130 + 80 * sky, b = 210 - 60 * sky;
  if (y > kHeight * 0.62) { /* a green field with soft stripes */
    r = 60 + 30 * sin(x * 0.02);
    g = 140 + 40 * sin(y * 0.05);
    b = 70;
  }
  double dx = x - 470.0, dy = y - 120.0; /* a sun */
  if (dx * dx + dy * dy < 55.0 * 55.0) r = 250, g = 210, b = 90;
  double hx = x - 180.0, hy = y - 330.0; /* a hill */
  if (hx * hx / 4.0 + hy * hy < 80.0 * 80.0 && y < kHeight * 0.62 + 10) r = 90, g = 110, b = 80;
  rgb[0] = (unsigned char)r;
  rgb[1] = (unsigned char)g;
  rgb[2] = (unsigned char)b;
}

static void put16(unsigned char* at, unsigned v) { at[0] = v >> 8, at[1] = v & 0xFF; }
static void put32(unsigned char* at, unsigned long v) {
  put16(at, (unsigned)(v >> 16));
  put16(at + 2, (unsigned)(v & 0xFFFF));
}
static void entry(unsigned char* at, unsigned tag, unsigned type, unsigned long count, unsigned long value) {
  put16(at, tag), put16(at + 2, type), put32(at + 4, count), put32(at + 8, value);
}

/* "Exif\0\0" and a big-endian TIFF: IFD0 pointing to an Exif IFD with ColorSpace 1 (sRGB),
 * PixelXDimension 640 and PixelYDimension 480. */
static size_t exif_block(unsigned char* out) {
  unsigned char* tiff = out + 6;
  memcpy(out, "Exif\0\0", 6);
  memcpy(tiff, "MM\0\x2a\0\0\0\x08", 8);
  put16(tiff + 8, 1);
  entry(tiff + 10, 34665, 4, 1, 26);
  put32(tiff + 22, 0);
  put16(tiff + 26, 3);
  entry(tiff + 28, 40961, 3, 1, 1UL << 16);
  entry(tiff + 40, 40962, 4, 1, kWidth);
  entry(tiff + 52, 40963, 4, 1, kHeight);
  put32(tiff + 64, 0);
  return 6 + 68;
}

/* "Photoshop 3.0\0" and one 8BIM resource of zeros (a plug-in resource id no reader acts on). */
static size_t app13_block(unsigned char* out, size_t padding) {
  memcpy(out, "Photoshop 3.0\0", 14);
  memcpy(out + 14, "8BIM", 4);
  put16(out + 18, 0x0FA0);
  put16(out + 20, 0);
  put32(out + 22, padding);
  memset(out + 26, 0, padding);
  return 26 + padding;
}

/* Compresses the picture with an APP13 holding `padding` zero bytes; returns the whole file. */
static unsigned char* compress(int quality, size_t padding, unsigned long* size) {
  struct jpeg_compress_struct cinfo;
  struct jpeg_error_mgr jerr;
  unsigned char* out = NULL;
  static unsigned char exif[128], app13[kBodySize];
  unsigned char row[kWidth * 3];
  cinfo.err = jpeg_std_error(&jerr);
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, &out, size);
  cinfo.image_width = kWidth;
  cinfo.image_height = kHeight;
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  cinfo.write_JFIF_header = TRUE;
  cinfo.JFIF_major_version = 1;
  cinfo.JFIF_minor_version = 1;
  cinfo.density_unit = 0;
  cinfo.X_density = 72;
  cinfo.Y_density = 72;
  cinfo.restart_interval = 40;
  cinfo.optimize_coding = FALSE;
  jpeg_start_compress(&cinfo, TRUE);
  jpeg_write_marker(&cinfo, JPEG_APP0 + 1, exif, (unsigned)exif_block(exif));
  jpeg_write_marker(&cinfo, JPEG_APP0 + 13, app13, (unsigned)app13_block(app13, padding));
  while (cinfo.next_scanline < kHeight) {
    for (int x = 0; x < kWidth; ++x) pixel(x, (int)cinfo.next_scanline, row + 3 * x);
    JSAMPROW rows[1] = {row};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  return out;
}

int main(int argc, char** argv) {
  if (argc != 2) {
    fprintf(stderr, "usage: %s OUTPUT\n", argv[0]);
    return 2;
  }
  for (int quality = 90; quality >= 20; quality -= 2) {
    unsigned long size = 0;
    unsigned char* bytes = compress(quality, 0, &size);
    free(bytes);
    if (size - 2 > kBodySize) continue;
    bytes = compress(quality, kBodySize - (size - 2), &size);
    if (size - 2 != kBodySize) {
      fprintf(stderr, "padding did not land on %d bytes (got %lu)\n", kBodySize, size - 2);
      return 1;
    }
    FILE* file = fopen(argv[1], "wb");
    if (!file || fwrite(bytes + 2, 1, kBodySize, file) != kBodySize || fclose(file) != 0) {
      perror(argv[1]);
      return 1;
    }
    free(bytes);
    printf("quality %d, %d bytes\n", quality, kBodySize);
    return 0;
  }
  fprintf(stderr, "no quality fits in %d bytes\n", kBodySize);
  return 1;
}
