// How many pixels an image file can describe, for the readers that hand image bytes to a codec
// library (the image tools' decoders, the recognition tool): a library allocates the picture its
// header states before it meets the data, so a header of a few bytes could ask for gigabytes. A
// picture is refused before decoding when it is over the cap or states more pixel data (its pixels
// at the bits a pixel it states) than its coding could make of the file's bytes: each bound is the
// coding's greatest expansion, so no whole file is over it. Header-only, pure.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

namespace quorvel {

// The largest picture either reader decodes.
inline constexpr uint64_t kMaxImagePixels = 120'000'000;

// The most pixel data a picture in a coding with no greatest expansion may state: the largest
// picture at the four bytes a pixel the readers make of it. Without it such a coding could ask, in
// a few bytes, for the cap at sixteen bytes a pixel (float RGBA).
inline constexpr uint64_t kMostUnboundedImageBytes = kMaxImagePixels * 4;

// The reason a picture over what its file can hold is refused.
inline constexpr const char* kMoreImageDataThanFileHolds = "more image data than the file holds";

// How a format codes its pixel data, as far as its greatest expansion goes.
enum class PixelCoding {
  stored,        // uncompressed
  packbits,      // a run of at most 128 bytes from two
  deflate,       // at most 1,032 bytes from one
  lzw,           // a code of at least nine bits for at most 4,096 bytes
  jpeg_huffman,  // at least one bit for each 8×8 block of its fullest component: counted as one-bit
                 // pixels, 64 bytes of them a byte
  unbounded,     // can state any size in a few bytes (arithmetic coding, fax, lossless WebP, ZSTD): bound
                 // by kMostUnboundedImageBytes alone
};

// The bytes of pixel data one byte of the file can make at most.
inline constexpr uint64_t most_bytes_per_byte(PixelCoding coding) {
  switch (coding) {
    case PixelCoding::stored: return 1;
    case PixelCoding::packbits: return 64;
    case PixelCoding::deflate: return 1'032;
    case PixelCoding::lzw: return 4'096 * 8 / 9 + 1;
    case PixelCoding::jpeg_huffman: return 64;
    case PixelCoding::unbounded: break;
  }
  return std::numeric_limits<uint64_t>::max();
}

// Whether a picture of `width` × `height` pixels of `bits` each (1 for a JPEG) is within the cap
// and what `file_bytes` coded so can hold (in a coding with no greatest expansion, within
// kMostUnboundedImageBytes).
inline constexpr bool picture_fits_file(uint64_t width, uint64_t height, uint32_t bits, PixelCoding coding,
                                        uint64_t file_bytes) {
  if (width == 0 || height == 0) return true;  // nothing to allocate; the codec refuses it
  if (width > kMaxImagePixels || height > kMaxImagePixels / width) return false;
  if (coding == PixelCoding::unbounded) return width * height * std::max<uint64_t>(bits, 1) <= kMostUnboundedImageBytes * 8;
  const uint64_t per_byte = most_bytes_per_byte(coding);
  if (file_bytes >= std::numeric_limits<uint64_t>::max() / 8 / per_byte) return true;
  return width * height * std::max<uint64_t>(bits, 1) <= file_bytes * per_byte * 8;
}

// The bits a pixel decoding holds for a picture in a coding with no greatest expansion, where the
// library keeps more than the picture: libjpeg keeps an arithmetic-coded picture's coefficients (two
// bytes a sample) beside the picture it writes, libwebp a lossless picture's ARGB copy beside it.
inline constexpr uint32_t arithmetic_jpeg_bits(uint32_t components) { return 16 * components + 32; }
inline constexpr uint32_t kLosslessWebpBits = 64;

// How a JPEG file codes its pixels: Huffman, unless its frame header says arithmetic coding. Read
// as the JPEG library reads it: bytes between segments are skipped, and the markers that stand
// alone (restart, TEM) have no length.
inline constexpr PixelCoding jpeg_pixel_coding(std::string_view bytes) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(bytes[at]); };
  for (size_t at = 2; at + 4 <= bytes.size();) {
    if (byte(at) != 0xFF || byte(at + 1) == 0xFF || byte(at + 1) == 0x00) {  // stray, fill or stuffed byte
      ++at;
      continue;
    }
    const unsigned char marker = byte(at + 1);
    const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
    if (frame) return marker >= 0xC9 ? PixelCoding::unbounded : PixelCoding::jpeg_huffman;
    if (marker == 0xDA) break;  // a scan before any frame header: not for this rule to judge
    const bool alone = marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8);
    at += alone ? 2 : 2 + (size_t(byte(at + 2)) << 8 | byte(at + 3));
  }
  return PixelCoding::unbounded;
}

}  // namespace quorvel
