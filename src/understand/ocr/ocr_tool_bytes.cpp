#include "understand/ocr/ocr_tool_bytes.h"

// Bounds of the tool's bytes, placed by the generated assembly file.
extern "C" const char quorvel_ocr_tool_begin[];
extern "C" const char quorvel_ocr_tool_end[];

namespace quorvel {

std::string_view embedded_ocr_tool() {
  return {quorvel_ocr_tool_begin, static_cast<std::size_t>(quorvel_ocr_tool_end - quorvel_ocr_tool_begin)};
}

}  // namespace quorvel
