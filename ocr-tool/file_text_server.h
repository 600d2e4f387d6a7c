// The --pdf-text-server form of quorvel-ocr: PDF text and recognised image text for one long-lived
// caller, one request after another on one input, one answer each on one output, so the PDF library
// and the recognition engine are loaded once for many files. The framing is in file_text_framing.h;
// the text is read_pdf_text's, or recognize_image_file's lines joined.
#pragma once

namespace quorvel_ocr {

// Answers requests from `in` on `out` until `in` ends between two requests (status 0); status 1
// when it ends inside one, a request is malformed, or an answer cannot be written.
int serve_file_text(int in, int out);

}  // namespace quorvel_ocr
