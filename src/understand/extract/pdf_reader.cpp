/*
 * Loads a whole PDF into memory, from its file or from the caller's bytes, and gathers its text
 * page by page until the cap is reached. Failure to read, parse or unlock gives none, whereas a
 * PDF without text gives just its line breaks.
 */
#include "understand/extract/pdf_reader.h"

#include <fcntl.h>
#include <iconv.h>
#include <poppler-document.h>
#include <poppler-page.h>
#include <sys/stat.h>

#include <climits>
#include <memory>

#include "app/utf8.h"
#include "platform/unique_fd.h"

namespace quorvel {
namespace {

void ignore_library_message(const std::string&, void*) {}

std::optional<std::string> read_whole_file(const std::filesystem::path& path) {
  const UniqueFd file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  struct stat st;
  // The check is made on the open descriptor, so it holds for the very file that is read; folders
  // and devices are refused.
  if (!file.ok() || fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  for (;;) {
    const ssize_t n = read(file.get(), buffer, sizeof buffer);
    if (n < 0) return std::nullopt;
    if (n == 0) return bytes;
    bytes.append(buffer, static_cast<std::size_t>(n));
  }
}

}  // namespace

void preload_pdf_converters() {
  // Kept open for the life of the process, so the converters stay loaded.
  static const iconv_t to_utf16 = iconv_open("UTF-16LE", "UTF-8");
  static const iconv_t to_utf8 = iconv_open("UTF-8", "UTF-16LE");
  (void)to_utf16;
  (void)to_utf8;
}

std::optional<std::string> read_pdf_text(const PdfSource& source, std::size_t cap) {
  poppler::set_debug_error_function(ignore_library_message, nullptr);
  // Declared before `doc` so that it is destroyed after it: the library does not copy the raw data
  // it is given.
  std::optional<std::string> file_bytes;
  if (const auto* path = source.path()) {
    file_bytes = read_whole_file(*path);
    if (!file_bytes) return std::nullopt;
  }
  const std::string_view bytes = file_bytes ? std::string_view(*file_bytes) : *source.memory();
  if (bytes.size() > INT_MAX) return std::nullopt;

  std::unique_ptr<poppler::document> doc(
      poppler::document::load_from_raw_data(bytes.data(), static_cast<int>(bytes.size())));
  if (!doc) return std::nullopt;
  // unlock returns whether the document is still locked, so true means that the empty password
  // failed.
  if (doc->is_locked() && doc->unlock("", "")) return std::nullopt;

  std::string text;
  for (int i = 0; i < doc->pages() && text.size() < cap; ++i) {
    const std::unique_ptr<poppler::page> page(doc->create_page(i));
    if (!page) continue;
    const auto utf8 = page->text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
    text.append(utf8.begin(), utf8.end());
    text += '\n';
  }
  // The last page is appended whole and may overshoot the cap; the cut avoids splitting a
  // character, so the result can be slightly shorter than `cap`.
  text.resize(utf8::cut_at_boundary(text, cap).size());
  return text;
}

}  // namespace quorvel
