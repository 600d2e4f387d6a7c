// Small PDF files made at test time: pages of text in a standard font, or scanned pages (one grey
// picture per page, no text of its own). Used by the PDF reader, the recognition tool's tests and
// the PDF benchmark.
#pragma once

#include <string>
#include <vector>

namespace quorvel::testing {

// A US-letter page (612 x 792 points) per entry; each "\n" in an entry starts a new line.
std::string text_pdf(const std::vector<std::string>& pages);

// An 8-bit grey picture, rows top to bottom.
struct GrayImage {
  int width = 0;
  int height = 0;
  std::string pixels;  // width * height bytes
};

// One US-letter page per picture, each picture filling its page.
std::string scanned_pdf(const std::vector<GrayImage>& pages);

}  // namespace quorvel::testing
