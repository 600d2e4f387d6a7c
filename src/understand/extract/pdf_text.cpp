#include "understand/extract/pdf_text.h"

#include <chrono>

#include "app/file_prefix.h"
#include "understand/extract/finish_text.h"
#include "understand/extract/pdf_server_scope.h"
#include "understand/ocr/ocr_budget.h"
#include "understand/ocr/ocr_helper.h"

namespace quorvel {
namespace {

// The longest wait for the PDF library's answer, from the request on.
constexpr std::chrono::milliseconds kPdfWait{4000};

// Text kept from one PDF: far more than the 6,000 characters extraction returns, and small enough
// that a long document stops being read early.
constexpr std::size_t kPdfTextCap = 1u << 20;

// The finished text of `tool` run with `args` as Text, NoText when it gave none; OcrBudgetSpent,
// without running it, when the budget is spent.
ExtractOutcome recognise(const std::filesystem::path& tool, const std::vector<std::string>& args,
                         std::chrono::seconds limit, OcrAllowance& budget) {
  if (!budget.take()) return ExtractOutcome::budget_spent();
  auto text = finish_ocr_text(run_ocr_tool(tool, args, limit));
  return text ? ExtractOutcome::of_text(std::move(*text)) : ExtractOutcome::no_text();
}

}  // namespace

std::optional<std::string> pdf_text_in_process(const PdfSource& source) {
  if (PdfTextServer* server = pdf_server_of_this_thread()) return server->read(source, kPdfWait, kPdfTextCap);
  PdfTextServer once(ocr_helper_path);
  return once.read(source, kPdfWait, kPdfTextCap);
}

bool starts_as_pdf(const std::filesystem::path& path) {
  const auto prefix = read_file_prefix(path, kPdfHeaderWindow);
  return prefix && prefix->find("%PDF-") != std::string::npos;
}

ExtractOutcome extract_pdf_text(const std::filesystem::path& path, uint64_t size, OcrAllowance& budget) {
  // A file merely named .pdf could keep the PDF library or the recognition tool busy for long.
  if (!starts_as_pdf(path)) return ExtractOutcome::no_text();
  std::optional<std::string> own;
  if (size <= kLargestPdfReadInProcess) own = pdf_text_in_process(PdfSource::file(path));
  if (own && has_meaningful_text(*own)) return finish_text(own);
  if (const auto tool = budget.tool()) {
    ExtractOutcome recognised = recognise(*tool, {"--pdf", path.string()}, kOcrPdfLimit, budget);
    // Text, or OcrBudgetSpent: then a poor own text is dropped, so the file reads as not read yet.
    if (recognised.kind != ExtractOutcome::Kind::NoText) return recognised;
  }
  return finish_text(own);
}

ExtractOutcome ocr_image(const std::filesystem::path& path, uint64_t size, OcrAllowance& budget) {
  if (size > kLargestImageForOcr) return ExtractOutcome::no_text();
  const auto tool = budget.tool();
  if (!tool) return ExtractOutcome::no_text();
  return recognise(*tool, {path.string()}, kOcrImageLimit, budget);
}

}  // namespace quorvel
