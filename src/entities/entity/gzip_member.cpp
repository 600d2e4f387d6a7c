#include "entities/entity/gzip_member.h"

#include <zlib.h>

#include <array>

namespace quorvel {

Inflated inflate_gzip_member(std::string_view gzip) {
  Inflated result;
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
