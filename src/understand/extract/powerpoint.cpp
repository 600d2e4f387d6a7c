/*
 * Walks the stream as a flat run of records, each an 8-byte header and a payload, and gathers the
 * text atoms as UTF-8 lines.
 */
#include "understand/extract/powerpoint.h"

#include <algorithm>

#include "understand/decode/little_endian.h"
#include "understand/decode/text_decode.h"

namespace quorvel {
namespace {

constexpr uint16_t kContainerVersion = 0xF;
constexpr uint16_t kTextCharsAtom = 4000;
constexpr uint16_t kTextBytesAtom = 4008;
constexpr size_t kTextLimit = 65'535;

}  // namespace

std::string powerpoint_text(std::string_view stream) {
  std::string text;
  size_t pos = 0;
  // The limit is tested before each record, so the last atom may pass it. `pos` never exceeds the
  // size, which keeps the subtraction from wrapping.
  while (stream.size() - pos >= 8 && text.size() <= kTextLimit) {
    const uint16_t version = *le16_at(stream, pos) & 0xF;
    const uint16_t type = *le16_at(stream, pos + 2);
    const uint32_t length = *le32_at(stream, pos + 4);
    pos += 8;
    if (version == kContainerVersion) continue;  // its records follow directly
    // An atom cut short ends the walk; text gathered before it is kept.
    if (stream.size() - pos < length) break;
    const std::string_view payload = stream.substr(pos, length);
    pos += length;
    if (type == kTextBytesAtom) {
      text += windows1252_to_utf8(payload);
      text += '\n';
    } else if (type == kTextCharsAtom) {
      text += utf16_to_utf8(payload, Utf16Order::Little);
      text += '\n';
    }
  }
  std::replace_if(text.begin(), text.end(), [](char c) { return c == '\r' || c == '\v'; }, '\n');
  return text;
}

}  // namespace quorvel
