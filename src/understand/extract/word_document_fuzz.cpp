// Fuzz target: the Word piece-table reader. The first two bytes give the length of the
// WordDocument stream; the rest after it is the table stream.
#include <cstddef>
#include <cstdint>

#include "understand/extract/word_document.h"
#include "util/utf8.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  if (size < 2) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data) + 2, size - 2);
  const size_t split = (data[0] | (data[1] << 8)) % (input.size() + 1);
  const std::string_view word = input.substr(0, split);
  (void)word_table_stream_name(word);
  const auto text = word_piece_text(word, input.substr(split));
  if (text && utf8::check(*text).kind != utf8::Check::Kind::Valid) __builtin_trap();
  return 0;
}
