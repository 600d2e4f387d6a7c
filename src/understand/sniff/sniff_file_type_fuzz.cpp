// Fuzz target: the file-type sniffer on arbitrary first bytes; a name it gives is a plain
// lower-case extension.
#include <cstddef>
#include <cstdint>

#include "understand/sniff/sniff_file_type.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto extension = quorvel::sniff_file_type(std::string_view(reinterpret_cast<const char*>(data), size));
  if (!extension) return 0;
  if (extension->empty()) __builtin_trap();
  for (char c : *extension) {
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) __builtin_trap();
  }
  return 0;
}
