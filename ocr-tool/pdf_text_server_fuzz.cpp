// Fuzz target: the PDF text server reading a PDF it is sent. The bytes go to the server as the
// program sends a PDF, in one bytes request, with a cap on the text of 1 MiB for inputs of even
// length and of 64 bytes for odd ones (so texts are also cut). The server must answer exactly one
// frame, end well, and keep its promise: no text, or at most the cap of valid UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>

#include "pdf_reader.h"
#include "file_text_framing.h"
#include "file_text_server.h"
#include "platform/unique_fd.h"
#include "support/memory_file.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel_ocr;
  // A running server reads one PDF after another with the library's state kept; so does this.
  static const LibraryStateKeeper library_state;
  if (size > (1 << 20)) return 0;
  const uint64_t cap = size % 2 ? 64 : 1 << 20;
  std::string request(1, kBytesRequest);
  append_number(request, size);
  request.append(reinterpret_cast<const char*>(data), size);
  append_number(request, cap);
  const quorvel::UniqueFd in = quorvel::testing::memory_file(request);
  const quorvel::UniqueFd out = quorvel::testing::memory_file("");
  if (serve_file_text(in.get(), out.get()) != 0) __builtin_trap();

  const std::string answer = quorvel::testing::everything_in(out.get());
  if (answer.size() < kAnswerHead) __builtin_trap();
  const uint64_t length = number_at(std::string_view(answer).substr(1));
  const std::string_view text = std::string_view(answer).substr(kAnswerHead);
  const bool no_text = answer[0] == kNoTextAnswer && length == 0;
  const bool text_within_cap = answer[0] == kTextAnswer && length <= cap && quorvel::utf8::is_valid(text);
  if (text.size() != length || !(no_text || text_within_cap)) __builtin_trap();
  return 0;
}
