/*
 * Writes PDF syntax by hand, with zlib for the pictures. Each maker adds its objects to a
 * PdfWriter, which answers the number later objects use to refer to them, so whatever is referred
 * to has to be added first. finish() comes last: it puts the catalogue and page tree in front and
 * works out the byte offsets.
 */
#include "support/pdf_maker.h"

#include <zlib.h>

#include <fmt/format.h>

#include <stdexcept>

namespace quorvel::testing {
namespace {

// Collects numbered objects and writes them with a cross-reference table. Object 1 is the
// catalogue, 2 the page tree; pages are added after.
class PdfWriter {
 public:
  int add(std::string body) {
    objects_.push_back(std::move(body));
    // Numbers 1 and 2 are kept for the objects finish() puts in front, so the first object added
    // is 1 + 2 = 3.
    return static_cast<int>(objects_.size()) + 2;
  }
  // /Length counts the data alone, without the line break before "endstream". The dictionary may
  // be empty.
  int add_stream(const std::string& dictionary, const std::string& data) {
    return add(fmt::format("<< {} /Length {} >>\nstream\n{}\nendstream", dictionary, data.size(), data));
  }
  void add_page(int content, const std::string& resources) {
    pages_.push_back(add(fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources {} /Contents {} 0 R >>",
                                     resources, content)));
  }

  std::string finish() const {
    std::string kids;
    for (int page : pages_) kids += fmt::format("{} 0 R ", page);
    std::vector<std::string> all{"<< /Type /Catalog /Pages 2 0 R >>",
                                 fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages_.size())};
    // The two fixed objects must stay first, or the numbers add() gave out would point at the
    // wrong bodies.
    all.insert(all.end(), objects_.begin(), objects_.end());

    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<std::size_t> offsets;
    for (std::size_t i = 0; i < all.size(); ++i) {
      offsets.push_back(out.size());
      out += fmt::format("{} 0 obj\n{}\nendobj\n", i + 1, all[i]);
    }
    const std::size_t xref = out.size();
    out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", all.size() + 1);
    // Each entry must be exactly 20 bytes, which is why a space stands before the line break: 10
    // digits, space, 5 digits, space, letter, space, newline.
    for (std::size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
    out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", all.size() + 1, xref);
    return out;
  }

 private:
  std::vector<std::string> objects_;
  std::vector<int> pages_;
};

// Parentheses delimit a PDF string and a backslash starts an escape, so each gets a backslash in
// front: "a(b" becomes "a\(b".
std::string escape_pdf_string(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    if (c == '(' || c == ')' || c == '\\') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

// Baselines start at 720 and drop 14 points a line, with no wrapping or page break: the 52nd line
// sits at 720 - 51 * 14 = 6, and the next falls off the page.
std::string text_content(const std::string& page) {
  std::string content = "BT /F1 12 Tf 14 TL 72 720 Td\n";
  std::size_t start = 0;
  for (;;) {
    const std::size_t end = page.find('\n', start);
    // On the last line `end` is npos, and the huge count makes substr take the rest. An empty page
    // still yields one empty line.
    content += fmt::format("({}) Tj T*\n", escape_pdf_string(page.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return content + "ET";
}

std::string deflate(const std::string& data) {
  // compress2 reads `size` as the room available and replaces it with the bytes written, hence the
  // resize afterwards.
  uLongf size = compressBound(data.size());
  std::string out(size, '\0');
  if (compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()), data.size(),
                Z_BEST_SPEED) != Z_OK) {
    throw std::runtime_error("compress2 failed");
  }
  out.resize(size);
  return out;
}

}  // namespace

std::string text_pdf(const std::vector<std::string>& pages) {
  PdfWriter pdf;
  const int font = pdf.add("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
  for (const auto& page : pages) {
    pdf.add_page(pdf.add_stream("", text_content(page)), fmt::format("<< /Font << /F1 {} 0 R >> >>", font));
  }
  return pdf.finish();
}

std::string scanned_pdf(const std::vector<GrayImage>& pages) {
  PdfWriter pdf;
  for (const auto& image : pages) {
    const int picture = pdf.add_stream(
        fmt::format("/Type /XObject /Subtype /Image /Width {} /Height {} /ColorSpace /DeviceGray /BitsPerComponent 8 "
                    "/Filter /FlateDecode",
                    image.width, image.height),
        deflate(image.pixels));
    // An image is drawn in a unit square; this matrix stretches it to 612 x 792, whatever its
    // proportions.
    pdf.add_page(pdf.add_stream("", "q 612 0 0 792 0 0 cm /Im0 Do Q"),
                 fmt::format("<< /XObject << /Im0 {} 0 R >> >>", picture));
  }
  return pdf.finish();
}

}  // namespace quorvel::testing
