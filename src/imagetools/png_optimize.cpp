/*
 * Rewrites a PNG around the smallest image data found among several filter strategies. The file is
 * split into chunks, decoded and reduced to a compact pixel layout, then filtered and compressed
 * once per strategy in parallel; the shortest result goes into a new file with the kept chunks. An
 * animated PNG takes a shorter path that inflates and deflates its IDAT data without touching the
 * filtered rows, so the header and palette stay right for its other frames. A failure to split,
 * decode or inflate is returned to the caller.
 */
#include "imagetools/png_optimize.h"

#include <libdeflate.h>
#include <zlib.h>

#include <tbb/parallel_for.h>

#include <memory>
#include <optional>
#include <vector>

#include "imagetools/image_codecs.h"
#include "imagetools/png_chunks.h"
#include "imagetools/png_filters.h"
#include "imagetools/png_reduce.h"
#include "understand/image/image_size.h"

namespace quorvel {
namespace {

struct Profile {
  std::vector<FilterStrategy> strategies;
  int level;
};

Profile profile_for(std::string_view png) {
  const auto size = read_image_size(png);
  // The cast keeps the product from wrapping at 32 bits. A 4000 × 2000 image is exactly at the
  // limit and still gets four strategies, as does one whose size can't be read.
  if (size && uint64_t(size->width) * size->height > kLightPngProfilePixels)
    return {{FilterStrategy::none, FilterStrategy::bigrams}, 10};
  return {{FilterStrategy::none, FilterStrategy::sub, FilterStrategy::entropy, FilterStrategy::bigrams}, 11};
}

std::string deflate(const std::vector<uint8_t>& data, int level) {
  std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(level), libdeflate_free_compressor);
  // The bound is the worst case for this input size, so the compressor has room enough and the
  // resize below just trims the string.
  std::string out(libdeflate_zlib_compress_bound(compressor.get(), data.size()), '\0');
  out.resize(libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), out.size()));
  return out;
}

// Inflates at most `limit` bytes: more would be a compression bomb, not an image.
Result<std::vector<uint8_t>> inflate(const std::string& data, uint64_t limit) {
  z_stream stream{};
  if (inflateInit(&stream) != Z_OK) return fail("could not start inflating");
  std::vector<uint8_t> out;
  uint8_t buffer[1 << 16];
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
  stream.avail_in = uInt(data.size());
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = buffer;
    stream.avail_out = sizeof buffer;
    // The leading :: picks zlib's function instead of this one. Truncated input ends the loop too:
    // zlib then reports Z_BUF_ERROR, which is not Z_STREAM_END and so counts as damage.
    status = ::inflate(&stream, Z_NO_FLUSH);
    out.insert(out.end(), buffer, buffer + (sizeof buffer - stream.avail_out));
    // Checked after each block, so `out` passes the limit by at most one 64 KiB buffer. This
    // overrides even a Z_STREAM_END from the same block.
    if (out.size() > limit) status = Z_DATA_ERROR;
  }
  inflateEnd(&stream);
  if (status != Z_STREAM_END) return fail("PNG image data is damaged");
  return out;
}

std::string image_data_of(const std::vector<PngChunk>& chunks) {
  std::string data;
  // One zlib stream may be cut across several IDAT chunks at arbitrary points, so the pieces are
  // joined in file order before inflating.
  for (const auto& chunk : chunks)
    if (chunk.type == "IDAT") data += chunk.data;
  return data;
}

// Chunks before the image data keep their places; kept ones after it (fdAT) too.
std::string assemble(const std::vector<PngChunk>& chunks, const std::string& ihdr, const std::string* plte,
                     const std::string* trns, const std::string& idat) {
  std::string out("\x89PNG\r\n\x1A\n", 8);
  append_png_chunk(out, "IHDR", ihdr);
  bool data_written = false;
  auto write_data = [&] {
    if (plte) append_png_chunk(out, "PLTE", *plte);
    if (trns && !trns->empty()) append_png_chunk(out, "tRNS", *trns);
    append_png_chunk(out, "IDAT", idat);
    data_written = true;
  };
  for (const auto& chunk : chunks) {
    // The new data takes the place of the first IDAT; the flag stops later ones from writing it
    // again.
    if (chunk.type == "IDAT" && !data_written) write_data();
    if (is_kept_png_chunk(chunk.type)) append_png_chunk(out, chunk.type, chunk.data);
  }
  if (!data_written) write_data();
  append_png_chunk(out, "IEND", "");
  return out;
}

// The pointer leads into `chunks` and is valid while that vector lives unchanged. Null means there
// is no such chunk; of duplicates, the first is found.
const std::string* find_chunk(const std::vector<PngChunk>& chunks, std::string_view type) {
  for (const auto& chunk : chunks)
    if (chunk.type == type) return &chunk.data;
  return nullptr;
}

// The most bytes the image data of this IHDR can hold (a filter byte per row, and up to 8 more
// bytes per row for interlacing's passes), or nothing for a size above the pixel cap.
std::optional<uint64_t> image_data_limit(const std::string& ihdr) {
  auto be32 = [&ihdr](size_t at) {
    return uint32_t(uint8_t(ihdr[at])) << 24 | uint8_t(ihdr[at + 1]) << 16 | uint8_t(ihdr[at + 2]) << 8 | uint8_t(ihdr[at + 3]);
  };
  const uint64_t width = be32(0), height = be32(4), depth = uint8_t(ihdr[8]);
  if (!within_pixel_cap(width, height)) return std::nullopt;
  const int colour = uint8_t(ihdr[9]);
  const uint64_t channels = colour == 2 ? 3 : colour == 4 ? 2 : colour == 6 ? 4 : 1;
  // For 100 × 50 RGBA at 8 bits, a row is 400 bytes, plus 9 makes 409, times 50 plus 64 gives a
  // limit of 20514.
  return ((width * channels * depth + 7) / 8 + 9) * height + 64;
}

// An animation's frames must stay as they are: its first image is only recompressed.
Result<std::string> recompress_animation(const std::vector<PngChunk>& chunks, int level) {
  const auto limit = image_data_limit(chunks.front().data);
  if (!limit) return fail("image too large");
  auto raw = inflate(image_data_of(chunks), *limit);
  if (!raw) return raw.error();
  return assemble(chunks, chunks.front().data, find_chunk(chunks, "PLTE"), find_chunk(chunks, "tRNS"), deflate(*raw, level));
}

std::string header_of(const PngPixels& px) {
  std::string ihdr;
  // Integers in a PNG are big-endian: a width of 300 becomes the bytes 0, 0, 1, 44.
  for (uint32_t v : {px.width, px.height})
    for (int shift = 24; shift >= 0; shift -= 8) ihdr.push_back(char(v >> shift));
  // The closing zeros are compression method, filter method and interlacing; the last must be 0
  // because the rows are filtered as a single pass.
  ihdr += {char(px.bit_depth), char(px.colour_type), 0, 0, 0};
  return ihdr;
}

}  // namespace

Result<std::string> optimize_png(std::string_view png) {
  auto chunks = split_png_chunks(png);
  if (!chunks) return chunks.error();
  const Profile profile = profile_for(png);
  if (find_chunk(*chunks, "acTL")) return recompress_animation(*chunks, profile.level);
  auto decoded = decode_png(png);
  if (!decoded) return decoded.error();
  const PngPixels px = reduce_png_pixels(*decoded, find_chunk(*chunks, "iCCP") != nullptr);
  std::vector<std::string> compressed(profile.strategies.size());
  tbb::parallel_for(size_t(0), profile.strategies.size(), [&](size_t i) {
    // Each task writes its own preallocated slot and only reads `px`, so no lock is needed.
    compressed[i] = deflate(filter_rows(px.rows, px.row_bytes(), px.filter_unit(), profile.strategies[i]), profile.level);
  });
  size_t best = 0;
  // On a tie the earlier strategy stays, so the choice does not depend on which task finishes
  // first.
  for (size_t i = 1; i < compressed.size(); ++i)
    if (compressed[i].size() < compressed[best].size()) best = i;
  const bool palette = px.colour_type == 3;
  return assemble(*chunks, header_of(px), palette ? &px.palette : nullptr, palette ? &px.transparency : nullptr,
                  compressed[best]);
}

}  // namespace quorvel
