/*
 * Joins the texts of a message's property streams in the order of kProperties. A stream's name is
 * a fixed prefix, the property and the text type, so the UTF-16 subject is "__substg1.0_0037001F".
 * A stream that gives no bytes is skipped, while an empty one still adds its line break.
 */
#include "understand/extract/outlook_message.h"

#include "understand/decode/text_decode.h"

namespace quorvel {
namespace {

constexpr uint64_t kPropertyReadLimit = 131'072;

// Subject, sender name, sender address, To line, Cc line, plain-text body.
constexpr std::string_view kProperties[] = {"0037", "0C1A", "0C1F", "0E04", "0E03", "1000"};
constexpr std::string_view kUnicodeText = "001F";
constexpr std::string_view kEightBitText = "001E";

}  // namespace

std::string outlook_message_text(const CompoundFile& message) {
  std::string text;
  for (const std::string_view property : kProperties) {
    for (const std::string_view type : {kUnicodeText, kEightBitText}) {
      const std::string name = "__substg1.0_" + std::string(property) + std::string(type);
      const auto bytes = read_stream(message, {name}, kPropertyReadLimit);
      if (!bytes) continue;
      std::string value = type == kUnicodeText ? utf16_to_utf8(*bytes, Utf16Order::Little) : decode_text_bytes(*bytes);
      while (!value.empty() && value.back() == '\0') value.pop_back();
      text += value;
      text += '\n';
    }
  }
  return text;
}

}  // namespace quorvel
