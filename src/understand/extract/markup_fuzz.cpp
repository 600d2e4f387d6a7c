// Fuzz target: byte decoding and the markup stripper; both must give valid UTF-8.
#include <cstddef>
#include <cstdint>

#include "understand/extract/extract.h"
#include "understand/extract/markup.h"
#include "understand/extract/unicode_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size > kMarkupReadLimit) return 0;
  const std::string text = strip_markup(decode_text_bytes(std::string_view(reinterpret_cast<const char*>(data), size)));
  if (check_utf8(text).kind != Utf8Check::Kind::Valid) __builtin_trap();
  (void)finish_text(text);
  return 0;
}
