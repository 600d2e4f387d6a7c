// The PDF and image routes of text extraction: PDF text read in a contained worker, and the
// text-recognition tool for images and for PDFs without usable text of their own.
#pragma once

#include <cstdint>
#include <filesystem>

#include "understand/extract/extract_outcome.h"

namespace quorvel {

// Text of a PDF: its own text when meaningful, else the recognition tool's, else NoText.
ExtractOutcome extract_pdf_text(const std::filesystem::path& path, uint64_t size);

// Text in an image through the recognition tool; NoText when the tool is missing or the image too big.
ExtractOutcome ocr_image(const std::filesystem::path& path, uint64_t size);

}  // namespace quorvel
