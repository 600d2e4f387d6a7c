/*
 * Turns an embedded asset into plain bytes: an Identity body is copied, any other is
 * Brotli-decompressed in one call.
 */
#include "platform/bridge/embedded_asset.h"

#include <brotli/decode.h>

namespace quorvel {

std::string decoded_body(const EmbeddedAsset& asset) {
  if (asset.encoding == AssetEncoding::Identity) return std::string(asset.body);
  std::string decoded(asset.decoded_size, '\0');
  size_t size = decoded.size();
  const auto result = BrotliDecoderDecompress(asset.body.size(), reinterpret_cast<const uint8_t*>(asset.body.data()),
                                              &size, reinterpret_cast<uint8_t*>(decoded.data()));
  // A body that decodes to fewer bytes than decoded_size fails too and gives an empty string.
  if (result != BROTLI_DECODER_RESULT_SUCCESS || size != asset.decoded_size) return {};
  return decoded;
}

}  // namespace quorvel
