#include "entities/entity/gzip_member.h"

#include <zlib.h>

#include <algorithm>
#include <array>

namespace quorvel {
namespace {

constexpr size_t kTrailerSize = 8;
// A hint only: text rarely shrinks more than this, and a damaged trailer must not reserve much.
constexpr size_t kLargestRatio = 16;

// The size the member's trailer promises (modulo 2^32), so the output is allocated once; a
// damaged trailer only costs a few reallocations.
size_t promised_size(std::string_view gzip) {
  if (gzip.size() < kTrailerSize) return 0;
  const auto byte = [&](size_t from_end) { return static_cast<size_t>(static_cast<unsigned char>(gzip[gzip.size() - from_end])); };
  const size_t size = byte(4) | byte(3) << 8 | byte(2) << 16 | byte(1) << 24;
  return std::min(size, gzip.size() * kLargestRatio);
}

}  // namespace

Inflated inflate_gzip_member(std::string_view gzip) {
  Inflated result;
  result.bytes.reserve(promised_size(gzip));
  z_stream stream{};
  // 15 window bits plus 16 accepts the gzip wrapper only.
  if (inflateInit2(&stream, 15 + 16) != Z_OK) return result;
  stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(gzip.data()));
  stream.avail_in = static_cast<uInt>(gzip.size());
  std::array<char, 1 << 16> chunk;
  int status = Z_OK;
  while (status == Z_OK) {
    stream.next_out = reinterpret_cast<Bytef*>(chunk.data());
    stream.avail_out = static_cast<uInt>(chunk.size());
    status = inflate(&stream, Z_NO_FLUSH);
    result.bytes.append(chunk.data(), chunk.size() - stream.avail_out);
  }
  result.complete = status == Z_STREAM_END;
  inflateEnd(&stream);
  return result;
}

}  // namespace quorvel
