// Fuzz target: byte decoding and the markup stripper; both must give valid UTF-8.
#include <cstddef>
#include <cstdint>

#include "understand/extract/extract.h"
#include "understand/extract/markup.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size > kMarkupReadLimit) return 0;
  const std::string text = strip_markup(decode_text_bytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (utf8::check(text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  (void)finish_text(text);
  return 0;
}
