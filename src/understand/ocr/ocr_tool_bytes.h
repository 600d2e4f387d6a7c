// The quorvel-ocr executable's bytes, carried inside this program by the build (ocr_tool_bytes.S.in)
// and written out by the installer. Read-only; thread-safe.
#pragma once

#include <string_view>

namespace quorvel {

std::string_view embedded_ocr_tool();

}  // namespace quorvel
