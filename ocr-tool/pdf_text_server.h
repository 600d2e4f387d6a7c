// The --pdf-text-server form of quorvel-ocr: PDF text for one long-lived caller, one request after
// another on one input, one answer each on one output, so the PDF library is loaded once for many
// PDFs. Numbers are unsigned 64-bit little-endian.
//   request: 'F' and the length and bytes of a file path, or 'B' and the length and bytes of a PDF;
//            then the cap on the text's length
//   answer:  0, the text's length and its bytes (read_pdf_text's text); or 1 and the length 0 (none)
#pragma once

namespace quorvel_ocr {

// Answers requests from `in` on `out` until `in` ends between two requests (status 0); status 1
// when it ends inside one, a request is malformed, or an answer cannot be written.
int serve_pdf_text(int in, int out);

}  // namespace quorvel_ocr
