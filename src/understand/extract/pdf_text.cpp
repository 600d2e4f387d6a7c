#include "understand/extract/pdf_text.h"

#include <chrono>

#include "understand/extract/finish_text.h"
#include "understand/extract/file_text_server_scope.h"
#include "understand/ocr/ocr_budget.h"
#include "understand/ocr/ocr_helper.h"
#include "understand/reading_patience.h"
#include "util/file_prefix.h"

namespace quorvel {
namespace {

// The longest wait for the PDF library's answer, from the request on.
constexpr std::chrono::milliseconds kPdfWait{4000};

// Text kept from one PDF: far more than the 6,000 characters extraction returns, and small enough
// that a long document stops being read early.
constexpr std::size_t kPdfTextCap = 1u << 20;

// The finished text that `read` gets from the recognition tool as Text, NoText when it gave none;
// OcrBudgetSpent, without calling it, when the budget is spent.
template <typename Read>
ExtractOutcome recognise(OcrAllowance& budget, Read read) {
  if (!budget.take()) return ExtractOutcome::budget_spent();
  auto text = finish_ocr_text(read());
  return text ? ExtractOutcome::of_text(std::move(*text)) : ExtractOutcome::no_text();
}

// The recognised text of an image: asked of the thread's server when it runs the same tool (its
// engine is loaded already), else of one run of the tool.
std::optional<std::string> image_text(const std::filesystem::path& tool, const std::filesystem::path& image) {
  FileTextServer* server = file_text_server_of_this_thread();
  if (!server || server->program() != tool) return run_ocr_tool(tool, {image.string()}, reading_limit(kOcrImageLimit));
  const auto answer = server->recognise_image(image, reading_limit(kOcrImageLimit), kOcrOutputCap);
  return answer ? ocr_tool_text(*answer) : std::nullopt;
}

}  // namespace

std::optional<std::string> pdf_text_in_process(const PdfSource& source) {
  if (FileTextServer* server = file_text_server_of_this_thread()) return server->read(source, reading_limit(kPdfWait), kPdfTextCap);
  FileTextServer once(ocr_helper_path);
  return once.read(source, reading_limit(kPdfWait), kPdfTextCap);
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
    ExtractOutcome recognised =
        recognise(budget, [&] { return run_ocr_tool(*tool, {"--pdf", path.string()}, reading_limit(kOcrPdfLimit)); });
    // Text, or OcrBudgetSpent: then a poor own text is dropped, so the file reads as not read yet.
    if (recognised.kind != ExtractOutcome::Kind::NoText) return recognised;
  }
  return finish_text(own);
}

ExtractOutcome ocr_image(const std::filesystem::path& path, uint64_t size, OcrAllowance& budget) {
  if (size > kLargestImageForOcr) return ExtractOutcome::no_text();
  const auto tool = budget.tool();
  if (!tool) return ExtractOutcome::no_text();
  return recognise(budget, [&] { return image_text(*tool, path); });
}

}  // namespace quorvel
