// Fuzz target: the ICO decoder on arbitrary bytes.
#include "imagetools/image_codecs.h"
#include "support/imagetools/image_decoder_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return quorvel::testing::fuzz_image_decoder(quorvel::decode_ico, data, size);
}
