// Reading a PDF's text with the PDF library. read_pdf_text runs only inside the contained child of
// pdf_child.h, never in the application's own process, so that nothing the library does can harm it.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "understand/extract/pdf_text.h"

namespace quorvel {

// The text of every page in page order, as UTF-8, stopping once `cap` bytes are reached; none when
// the PDF cannot be read or parsed, or stays locked with the empty password.
std::optional<std::string> read_pdf_text(const PdfSource& source, std::size_t cap);

// Loads into this process, once, the character converters the PDF library opens for every page,
// so that a child forked from it finds them loaded and never loads a shared library itself (the
// loader's lock may have been held by another thread at the moment of the fork).
void preload_pdf_converters();

}  // namespace quorvel
