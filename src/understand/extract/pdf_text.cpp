#include "understand/extract/pdf_text.h"

namespace quorvel {

// Placeholder until the PDF reader and the recognition tool arrive: nothing is read.
ExtractOutcome extract_pdf_text(const std::filesystem::path&, uint64_t) { return ExtractOutcome::no_text(); }

ExtractOutcome ocr_image(const std::filesystem::path&, uint64_t) { return ExtractOutcome::no_text(); }

}  // namespace quorvel
