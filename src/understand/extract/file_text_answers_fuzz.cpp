// Fuzz target: the program's reading of what the file text server sends back. The input is the
// cap on the text (8 bytes, little-endian), the size of each receive (1 byte; 0 takes the rest at
// once), then the bytes as the server sent them. They are taken one receive at a time, as
// FileTextServer takes them, until the answer is whole or broken. A whole answer is exactly its
// head (status, 8-byte length) and its stated length, which the cap bounds; one of text carries
// the bytes after its head. The framing is decoded here afresh, as a check on the reader's.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "understand/extract/file_text_answer.h"

namespace {

constexpr size_t kNumberBytes = 8;
constexpr size_t kHead = 1 + kNumberBytes;

uint64_t little_endian(std::string_view bytes) {
  uint64_t value = 0;
  for (size_t i = 0; i < kNumberBytes; ++i) value |= uint64_t{static_cast<unsigned char>(bytes[i])} << (8 * i);
  return value;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace quorvel;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  if (input.size() < kNumberBytes + 1) return 0;
  const uint64_t cap = little_endian(input);
  const size_t step = static_cast<unsigned char>(input[kNumberBytes]);
  std::string_view sent = input.substr(kNumberBytes + 1);

  std::string received;
  AnswerProgress progress = AnswerProgress::Partial;
  while (progress == AnswerProgress::Partial && !sent.empty()) {
    const std::string_view piece = sent.substr(0, step == 0 ? sent.size() : step);
    received.append(piece);
    sent.remove_prefix(piece.size());
    progress = answer_progress(received, cap);
  }
  if (progress != AnswerProgress::Whole) return 0;
  const uint64_t length = little_endian(std::string_view(received).substr(1));
  const bool text_answer = received[0] == 0;
  if (length > cap || received.size() - kHead != length || (!text_answer && (received[0] != 1 || length != 0)))
    __builtin_trap();
  const auto text = answer_text(received);
  if (text.has_value() != text_answer || (text && *text != std::string_view(received).substr(kHead))) __builtin_trap();
  return 0;
}
