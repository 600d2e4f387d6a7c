#include "understand/extract/pdf_text.h"

#include <chrono>

#include "understand/extract/pdf_child.h"
#include "understand/extract/pdf_reader.h"

namespace quorvel {
namespace {

// The longest wait for the PDF library's answer.
constexpr std::chrono::milliseconds kPdfWait{4000};

// Text kept from one PDF: far more than the 6,000 characters extraction returns, and small enough
// that a long document stops being read early.
constexpr std::size_t kPdfTextCap = 1u << 20;

}  // namespace

std::optional<std::string> pdf_text_in_process(const PdfSource& source) {
  preload_pdf_converters();
  return read_pdf_in_child(source, read_pdf_text, kPdfWait, kPdfTextCap);
}

// Placeholder until the PDF reader and the recognition tool arrive: nothing is read.
ExtractOutcome extract_pdf_text(const std::filesystem::path&, uint64_t) { return ExtractOutcome::no_text(); }

ExtractOutcome ocr_image(const std::filesystem::path&, uint64_t) { return ExtractOutcome::no_text(); }

}  // namespace quorvel
