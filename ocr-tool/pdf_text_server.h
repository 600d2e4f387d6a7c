// The --pdf-text-server form of quorvel-ocr: PDF text for one long-lived caller, one request after
// another on one input, one answer each on one output, so the PDF library is loaded once for many
// PDFs. The framing is in pdf_text_framing.h; the text is read_pdf_text's.
#pragma once

namespace quorvel_ocr {

// Answers requests from `in` on `out` until `in` ends between two requests (status 0); status 1
// when it ends inside one, a request is malformed, or an answer cannot be written.
int serve_pdf_text(int in, int out);

}  // namespace quorvel_ocr
