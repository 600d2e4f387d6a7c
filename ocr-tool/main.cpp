// quorvel-ocr: prints the text of one image, or of one PDF, on standard output; or serves the own
// text of many PDFs and the recognised text of many images, one after another.
//   quorvel-ocr <file>                 recognised lines of an image, exit 0 (also when nothing was found)
//   quorvel-ocr --pdf <file>           the PDF's own text when meaningful, else its first pages
//                                      recognised; exit 1 when the PDF cannot be opened or stays locked
//   quorvel-ocr --pdf-text-server      answers PDF text and image requests on standard input until it
//                                      ends, exit 0
//                                      (file_text_server.h); exit 1 on a malformed request
//   anything else                      the usage lines on standard error, exit 2
#include <unistd.h>

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "engine_threads.h"
#include "pdf_form.h"
#include "file_text_server.h"
#include "recognize.h"

namespace {

constexpr const char* kUsage = "usage: quorvel-ocr [--pdf] <file>\n       quorvel-ocr --pdf-text-server\n";

int print_text(const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + 1, argv + argc);
  const bool server_form = args.size() == 1 && args[0] == "--pdf-text-server";
  const bool image_form = args.size() == 1 && !server_form;
  const bool pdf_form = args.size() == 2 && args[0] == "--pdf";
  if (!image_form && !pdf_form && !server_form) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  // Unless the caller set it (quorvel does), the tool restarts itself once with one engine thread.
  quorvel_ocr::limit_engine_to_one_thread(argv);
  if (server_form) return quorvel_ocr::serve_file_text(STDIN_FILENO, STDOUT_FILENO);
  if (image_form) return print_text(quorvel_ocr::join_lines(quorvel_ocr::recognize_image_file(argv[1])));
  const auto text = quorvel_ocr::pdf_text(argv[2]);
  if (!text) return 1;
  return print_text(*text);
}
