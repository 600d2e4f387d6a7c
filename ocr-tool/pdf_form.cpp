/*
 * Gets printable text from a PDF file in two stages. pdf_text opens the document, collects its
 * first pages and joins their own text; if meaningful accepts that, no page is rendered. Otherwise
 * the leading pages are drawn as grey pictures and go through the recognition engine, and the
 * recognised lines become the result.
 */
#include "pdf_form.h"

#include <poppler-document.h>
#include <poppler-page-renderer.h>
#include <poppler-page.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "recognize.h"
#include "render_scale.h"

namespace quorvel_ocr {
namespace {

// An int, and the next one a size_t, because std::min needs both arguments of one type: this is
// compared with doc->pages(), the other with pages.size().
constexpr int kTextPages = 3;
constexpr std::size_t kRecognisedPages = 2;

using Page = std::unique_ptr<poppler::page>;

void ignore_library_message(const std::string&, void*) {}

// The page's text without the line and page breaks the library ends it with.
std::string page_text(const poppler::page& page) {
  // An empty rectangle asks the library for the whole page.
  const auto utf8 = page.text(poppler::rectf(), poppler::page::non_raw_non_physical_layout).to_utf8();
  std::string text(utf8.begin(), utf8.end());
  while (!text.empty() && (text.back() == '\f' || text.back() == '\n')) text.pop_back();
  return text;
}

// Own text of the pages, those without text left out, joined with "\n".
std::string own_text(const std::vector<Page>& pages) {
  std::string joined;
  for (const auto& page : pages) {
    std::string text = page_text(*page);
    if (text.empty()) continue;
    if (!joined.empty()) joined += '\n';
    joined += text;
  }
  return joined;
}

// Draws the page and recognises the picture; a page that cannot be drawn gives no lines.
std::vector<std::string> recognise_page(const poppler::page& page) {
  const poppler::rectf box = page.page_rect(poppler::media_box);
  // Page sizes are in points, 72 to the inch, so a scale of 2 means 144 dpi.
  const double dpi = 72 * render_scale(box.width(), box.height());
  poppler::page_renderer renderer;
  renderer.set_image_format(poppler::image::format_gray8);
  renderer.set_render_hints(poppler::page_renderer::antialiasing | poppler::page_renderer::text_antialiasing);
  poppler::image image = renderer.render_page(&page, dpi, dpi);
  if (!image.is_valid()) return {};
  // Rows may be padded, so the row length in bytes goes along with the width. Adding 0.5 rounds
  // the resolution: 149.6 becomes 150.
  return recognize_gray(reinterpret_cast<const unsigned char*>(image.const_data()), image.width(), image.height(),
                        image.bytes_per_row(), static_cast<int>(dpi + 0.5));
}

}  // namespace

// Counts characters, not bytes, and stops at the 30th, so a long text costs no more than its
// beginning.
bool meaningful(const std::string& utf8) {
  constexpr uint32_t kAlphanumeric = U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK;
  int count = 0;
  int32_t i = 0;
  const auto length = static_cast<int32_t>(utf8.size());
  while (i < length && count < 30) {
    UChar32 c;
    // Moves i past one whole character; c is negative for malformed UTF-8, which the next line
    // therefore leaves uncounted.
    U8_NEXT(utf8.data(), i, length, c);
    if (c >= 0 && (U_GET_GC_MASK(c) & kAlphanumeric)) ++count;
  }
  return count >= 30;
}

std::optional<std::string> pdf_text(const char* path) {
  poppler::set_debug_error_function(ignore_library_message, nullptr);
  std::unique_ptr<poppler::document> doc(poppler::document::load_from_file(path));
  if (!doc) return std::nullopt;
  // unlock returns whether the document is still locked, so true means that the empty password did
  // not open it.
  if (doc->is_locked() && doc->unlock("", "")) return std::nullopt;

  // Declared after doc and so destroyed before it: the pages refer to the document.
  std::vector<Page> pages;
  for (int i = 0; i < std::min(doc->pages(), kTextPages); ++i) {
    // A page that cannot be created is left out, so the recognition below takes the first two
    // pages that opened, not necessarily pages one and two.
    if (Page page{doc->create_page(i)}) pages.push_back(std::move(page));
  }
  std::string text = own_text(pages);
  // Below this line the own text plays no part: a page with only a 12-letter stamp as text is
  // recognised instead.
  if (meaningful(text)) return text;

  std::vector<std::string> lines;
  for (std::size_t i = 0; i < std::min(pages.size(), kRecognisedPages); ++i) {
    for (auto& line : recognise_page(*pages[i])) lines.push_back(std::move(line));
  }
  return join_lines(lines);
}

}  // namespace quorvel_ocr
