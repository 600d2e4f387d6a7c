/*
 * Reads PDFs from memory with the PDF library and loads whole files for it. read_regular_file
 * supplies the bytes, read_pdf_text turns them into capped UTF-8, and a LibraryStateKeeper held
 * around many such calls keeps the library's shared state alive between them.
 */
#include "pdf_reader.h"

#include <fcntl.h>
#include <poppler-document.h>
#include <poppler-page.h>
#include <sys/stat.h>

#include <climits>
#include <memory>

#include "platform/unique_fd.h"
#include "util/utf8.h"

namespace quorvel_ocr {
namespace {

void ignore_library_message(const std::string&, void*) {}

// The smallest document the library opens: a catalogue with no pages (it rebuilds the missing
// cross-reference table itself).
constexpr char kEmptyPdf[] =
    "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
    "trailer<</Root 1 0 R>>\n%%EOF\n";

}  // namespace

// Defined here so that the header needs no PDF library types.
struct LibraryStateKeeper::Held {
  std::unique_ptr<poppler::document> document;
};

LibraryStateKeeper::LibraryStateKeeper() : held_(std::make_unique<Held>()) {
  poppler::set_debug_error_function(ignore_library_message, nullptr);
  // The library does not copy raw data, so the bytes must outlive the document; kEmptyPdf is
  // static and does. The 1 taken off is the literal's closing NUL.
  held_->document.reset(poppler::document::load_from_raw_data(kEmptyPdf, sizeof kEmptyPdf - 1));
}

// Defaulted here, not in the header, because unique_ptr can only delete Held where its definition
// is known.
LibraryStateKeeper::~LibraryStateKeeper() = default;

std::optional<std::string> read_regular_file(const char* path) {
  const quorvel::UniqueFd file(open(path, O_RDONLY | O_CLOEXEC));
  struct stat st;
  // Asks about the open descriptor, not the path, so the file checked is the file read.
  if (!file.ok() || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.get(), buffer, sizeof buffer);
    // A failed read drops what came before it: the caller gets the whole content or none.
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

std::optional<std::string> read_pdf_text(std::string_view pdf, std::size_t cap) {
  poppler::set_debug_error_function(ignore_library_message, nullptr);
  // The library takes the length as an int, so the cast below needs this check.
  if (pdf.size() > INT_MAX) return std::nullopt;
  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(pdf.data(), static_cast<int>(pdf.size())));
  if (!doc) return std::nullopt;
  if (doc->is_locked() && doc->unlock("", "")) return std::nullopt;

  std::string text;
  // The cap is tested between pages, so the last page added may run past it; the cut after the
  // loop takes off the excess.
  for (int i = 0; i < doc->pages() && text.size() < cap; ++i) {
    const std::unique_ptr<poppler::page> page(doc->create_page(i));
    // A page that cannot be created is skipped and adds no line break either.
    if (!page) continue;
    const auto utf8 = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    text.append(utf8.begin(), utf8.end());
    text += '\n';
  }
  text.resize(quorvel::utf8::cut_at_boundary(text, cap).size());
  return text;
}

}  // namespace quorvel_ocr
