// Fuzz target: the PowerPoint record reader on an arbitrary stream.
#include <cstddef>
#include <cstdint>

#include "understand/extract/powerpoint.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const std::string text = powerpoint_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (utf8::check(text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  return 0;
}
