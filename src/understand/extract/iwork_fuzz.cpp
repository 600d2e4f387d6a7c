// Fuzz target: the chunk walker and Snappy unpacking of one iWork archive file.
#include <cstddef>
#include <cstdint>

#include "understand/extract/iwork_document.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  std::string text;
  append_iwa_text_runs(std::string_view(reinterpret_cast<const char*>(data), size), text, 65'536);
  if (utf8::check(text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  return 0;
}
