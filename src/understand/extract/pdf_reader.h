// Reading a PDF's text with the PDF library. Runs only inside the contained child of pdf_child.h,
// never in the application's own process, so that nothing the library does can harm it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "understand/extract/pdf_text.h"

namespace quorvel {

// The text of every page in page order, as UTF-8, stopping once `cap` bytes are reached; none when
// the PDF cannot be read or parsed, or stays locked with the empty password.
std::optional<std::string> read_pdf_text(const PdfSource& source, std::size_t cap);

}  // namespace quorvel
