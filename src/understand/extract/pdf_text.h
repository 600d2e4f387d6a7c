// The PDF and image routes of text extraction: PDF text read by a file text server (a child process,
// file_text_server.h), and the text-recognition tool for images and for PDFs without usable text of
// their own.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "understand/extract/extract_outcome.h"
#include "understand/ocr/ocr_budget.h"

namespace quorvel {

// Where a PDF comes from: a file, or bytes held in memory (which must outlive the reading).
class PdfSource {
 public:
  static PdfSource file(std::filesystem::path path) { return PdfSource(std::move(path)); }
  static PdfSource bytes(std::string_view bytes) { return PdfSource(bytes); }

  const std::filesystem::path* path() const { return std::get_if<std::filesystem::path>(&source_); }
  const std::string_view* memory() const { return std::get_if<std::string_view>(&source_); }

 private:
  explicit PdfSource(std::variant<std::filesystem::path, std::string_view> source) : source_(std::move(source)) {}
  std::variant<std::filesystem::path, std::string_view> source_;
};

// Largest PDF read in process; larger ones go to the recognition tool directly.
inline constexpr uint64_t kLargestPdfReadInProcess = 15'728'640;
// Largest image handed to the recognition tool.
inline constexpr uint64_t kLargestImageForOcr = 62'914'560;

// The plain text of every page, in page order; none when the PDF cannot be read, stays locked with
// the empty password, or takes longer than 4 seconds, or when the recognition tool (which serves
// the text) cannot be installed. The PDF library runs in a child process, so a crash or hang inside
// it costs this one file. Asks the server of the thread's FileTextServerScope (file_text_server_scope.h), or
// outside any scope a server started for this reading alone. Blocks the caller for at most about
// 4 seconds.
std::optional<std::string> pdf_text_in_process(const PdfSource& source);

// Where a PDF's header must begin (readers accept it after some leading bytes).
inline constexpr uint64_t kPdfHeaderWindow = 1024;

// True when "%PDF-" begins within the file's first 1,024 bytes.
bool starts_as_pdf(const std::filesystem::path& path);

// Text of a PDF of `size` bytes: its own text (finished) when meaningful; else the text of the
// budget's recognition tool (kept with its line breaks), taking a unit of the recognition budget first
// (OcrBudgetSpent when none is left); else its own text finished, or NoText.
ExtractOutcome extract_pdf_text(const std::filesystem::path& path, uint64_t size, OcrAllowance& budget);

// Text in an image of `size` bytes through the budget's recognition tool, taking a unit first
// (OcrBudgetSpent when none is left); NoText, using no unit, when the tool is missing or the image
// is too big.
ExtractOutcome ocr_image(const std::filesystem::path& path, uint64_t size, OcrAllowance& budget);

}  // namespace quorvel
