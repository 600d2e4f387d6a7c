/*
 * Turns an extension into a route, runs the one reader for it and returns an ExtractOutcome.
 * Containers are checked against the size limit before anything is opened. Most readers give
 * optional text that `finish_text` turns into the outcome, while the PDF and image readers return
 * an outcome themselves.
 */
#include "understand/extract/extract.h"

#include "understand/extract/compound_document.h"
#include "understand/extract/extract_routes.h"
#include "understand/extract/iwork_document.h"
#include "understand/extract/mail.h"
#include "understand/extract/markup.h"
#include "understand/extract/pdf_text.h"
#include "understand/extract/rtf.h"
#include "understand/extract/zip_document.h"

namespace quorvel {
namespace {

// The limit can cut a character in half, and the decoder then drops the broken end: an "a"
// followed by many "é" gives 65,535 bytes of text from a 65,536-byte prefix.
std::optional<std::string> decoded_prefix(const std::filesystem::path& path, uint64_t limit) {
  auto bytes = read_file_prefix(path, limit);
  if (!bytes) return std::nullopt;
  return decode_text_bytes(*bytes);
}

std::optional<std::string> markup_file_text(const std::filesystem::path& path) {
  const auto text = decoded_prefix(path, kMarkupReadLimit);
  if (!text) return std::nullopt;
  return strip_markup(*text);
}

}  // namespace

ExtractOutcome extract_file_text(const std::filesystem::path& path, std::string_view extension, uint64_t size,
                                 OcrAllowance& ocr_budget) {
  const ExtractRoute route = extract_route(extension);
  // Text, markup, RTF and mail are read as a bounded prefix, so their size does not matter here;
  // the PDF and image readers are handed the size instead.
  const bool container = route == ExtractRoute::ZipDocument || route == ExtractRoute::CompoundDocument ||
                         route == ExtractRoute::IworkDocument;
  if (container && size > kLargestContainerFile) return ExtractOutcome::no_text();
  switch (route) {
    case ExtractRoute::PlainText:
      return finish_text(decoded_prefix(path, kPlainTextReadLimit));
    case ExtractRoute::Markup:
      return finish_text(markup_file_text(path));
    case ExtractRoute::Rtf:
      return finish_text(rtf_file_text(read_file_prefix(path, kRtfAndMailReadLimit)));
    case ExtractRoute::Mail:
      return finish_text(mail_message_text(read_file_prefix(path, kRtfAndMailReadLimit)));
    // Recognition may find its budget spent, an outcome that optional text could not express, so
    // this route and Image bypass `finish_text`.
    case ExtractRoute::Pdf:
      return extract_pdf_text(path, size, ocr_budget);
    case ExtractRoute::ZipDocument:
      return finish_text(zip_document_text(path, extension));
    case ExtractRoute::CompoundDocument:
      return finish_text(compound_document_text(path, extension));
    case ExtractRoute::IworkDocument:
      return finish_text(iwork_document_text(path));
    case ExtractRoute::Image:
      return ocr_image(path, size, ocr_budget);
    // With no default case, a compiler can warn when a new route is not handled here.
    case ExtractRoute::NotRead:
      break;
  }
  return ExtractOutcome::no_text();
}

}  // namespace quorvel
