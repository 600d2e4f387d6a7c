// Fuzz target: the Excel workbook record reader on an arbitrary stream.
#include <cstddef>
#include <cstdint>

#include "understand/extract/unicode_text.h"
#include "understand/extract/workbook.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const std::string text = workbook_text(std::string_view(reinterpret_cast<const char*>(data), size));
  if (check_utf8(text).kind != Utf8Check::Kind::Valid) __builtin_trap();
  return 0;
}
