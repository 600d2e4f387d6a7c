// The demo's one-page PDFs: the sample text once in 12-point Helvetica on a Letter page, with a
// cross-reference table at exact offsets, so readers see a real document. Pure; no lock.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// A PDF 1.4 file showing `text` (placed unescaped: the sample texts hold no parenthesis or
// backslash).
std::string make_sample_pdf(std::string_view text);

}  // namespace quorvel
