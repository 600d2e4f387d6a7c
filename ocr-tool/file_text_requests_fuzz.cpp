// Fuzz target: the file text server reading any stream of requests, well framed or not. It must
// end with status 0 (the stream ended between requests) or 1, having written only whole answers,
// each no text or text with its stated length.
#include <cstddef>
#include <cstdint>
#include <string>

#include "file_text_framing.h"
#include "file_text_server.h"
#include "pdf_reader.h"
#include "platform/unique_fd.h"
#include "support/memory_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel_ocr;
  static const LibraryStateKeeper library_state;
  const std::string_view requests(reinterpret_cast<const char*>(data), size);
  const quorvel::UniqueFd in = quorvel::testing::memory_file(requests);
  const quorvel::UniqueFd out = quorvel::testing::memory_file("");
  const int status = serve_file_text(in.get(), out.get());
  if (status != 0 && status != 1) __builtin_trap();
  const std::string answers = quorvel::testing::everything_in(out.get());
  for (std::string_view rest = answers; !rest.empty();) {
    if (rest.size() < kAnswerHead) __builtin_trap();
    const uint64_t length = number_at(rest.substr(1));
    if ((rest[0] != kTextAnswer && rest[0] != kNoTextAnswer) || (rest[0] == kNoTextAnswer && length != 0) ||
        rest.size() - kAnswerHead < length)
      __builtin_trap();
    rest.remove_prefix(kAnswerHead + length);
  }
  return 0;
}
