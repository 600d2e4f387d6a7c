// Fuzz target: the recognition tool's --pdf form on any bytes as the PDF it is given: its own
// text, or the recognised text of its pages.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "pdf_form.h"
#include "pdf_reader.h"
#include "support/scratch_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const quorvel_ocr::LibraryStateKeeper library_state;
  static const quorvel::testing::ScratchFile file("pdf-form-fuzz-XXXXXX", ".pdf");
  (void)quorvel_ocr::pdf_text(file.hold(std::string_view(reinterpret_cast<const char*>(data), size)).c_str());
  return 0;
}
