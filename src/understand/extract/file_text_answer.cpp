#include "understand/extract/file_text_answer.h"

#include <cstdint>

#include "file_text_framing.h"

namespace quorvel {

using namespace quorvel_ocr;  // the server's framing

AnswerProgress answer_progress(std::string_view received, std::size_t cap) {
  if (received.size() < kAnswerHead) return AnswerProgress::Partial;
  const uint64_t length = number_at(received.substr(1));
  const bool in_form = (received[0] == kTextAnswer && length <= cap) || (received[0] == kNoTextAnswer && length == 0);
  // Compared with what follows the head, so no stated length can wrap the sum around.
  const std::size_t body = received.size() - kAnswerHead;
  if (!in_form || body > length) return AnswerProgress::Broken;
  return body == length ? AnswerProgress::Whole : AnswerProgress::Partial;
}

std::optional<std::string> answer_text(std::string whole) {
  if (whole.size() < kAnswerHead || whole[0] != kTextAnswer) return std::nullopt;
  whole.erase(0, kAnswerHead);
  return whole;
}

}  // namespace quorvel
