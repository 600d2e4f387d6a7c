/*
 * Writes five fixed objects in order, noting where each begins, and then the table and trailer
 * that point back at those places. Offsets are taken from the growing buffer, so a longer text
 * moves the later ones by itself.
 */
#include "demo/samples/sample_pdf.h"

#include <fmt/format.h>

#include <array>

namespace quorvel {

std::string make_sample_pdf(std::string_view text) {
  const std::string content = fmt::format("BT /F1 12 Tf 72 720 Td ({}) Tj ET", text);
  const std::array<std::string, 5> bodies = {
      "<< /Type /Catalog /Pages 2 0 R >>",
      "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>",
      fmt::format("<< /Length {} >>\nstream\n{}\nendstream", content.size(), content),
      "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>",
  };
  std::string out = "%PDF-1.4\n";
  std::array<size_t, 5> offsets{};
  for (size_t n = 0; n < bodies.size(); ++n) {
    offsets[n] = out.size();
    out += fmt::format("{} 0 obj\n{}\nendobj\n", n + 1, bodies[n]);
  }
  const size_t xref = out.size();
  // Six entries: the free entry 0 and the five objects. Each must be exactly 20 bytes, hence the
  // space before the line break.
  out += fmt::format("xref\n0 {}\n0000000000 65535 f \n", 6);
  for (size_t offset : offsets) out += fmt::format("{:010} 00000 n \n", offset);
  out += fmt::format("trailer\n<< /Size {} /Root 1 0 R >>\nstartxref\n{}\n%%EOF\n", 6, xref);
  return out;
}

}  // namespace quorvel
