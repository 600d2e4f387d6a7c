#include "understand/extract/workbook.h"

#include <algorithm>
#include <optional>

#include "understand/extract/little_endian.h"
#include "understand/extract/text_decode.h"
#include "understand/extract/text_runs.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr uint16_t kSheet = 0x0085;
constexpr uint16_t kSharedStrings = 0x00FC;
constexpr uint16_t kContinue = 0x003C;
constexpr uint16_t kLabel = 0x0204;
constexpr size_t kTextLimit = 65'536;
constexpr size_t kMostSharedStrings = 20'000;

struct Record {
  uint16_t type;
  std::string_view payload;
  size_t next;  // where the following record starts
};

// The record at `pos`; nothing when fewer than 4 bytes remain or its payload runs past the end.
std::optional<Record> record_at(std::string_view stream, size_t pos) {
  if (pos > stream.size() || stream.size() - pos < 4) return std::nullopt;
  const uint16_t length = *le16_at(stream, pos + 2);
  if (stream.size() - pos - 4 < length) return std::nullopt;
  return Record{*le16_at(stream, pos), stream.substr(pos + 4, length), pos + 4 + length};
}

// Characters of a BIFF string: UTF-16LE or 8-bit Windows-1252, cut to what the payload holds.
std::string biff_chars(std::string_view payload, size_t offset, size_t count, bool two_byte) {
  if (offset >= payload.size()) return {};
  const std::string_view bytes = payload.substr(offset, two_byte ? 2 * count : count);
  return two_byte ? utf16_to_utf8(bytes, Utf16Order::Little) : windows1252_to_utf8(bytes);
}

// A cursor over the shared-strings record and the continuation records right after it, which
// are read only when the strings reach them.
class SegmentReader {
 public:
  SegmentReader(std::string_view stream, const Record& first) : stream_(stream), segment_(first.payload), next_(first.next) {}

  // Moves to the next segment when this one is used up; false when none is left.
  bool ensure_data() {
    while (pos_ >= segment_.size()) {
      if (!next_continuation()) return false;
    }
    return true;
  }
  size_t left() const { return segment_.size() - pos_; }
  std::string_view take(size_t n) {
    const std::string_view bytes = segment_.substr(pos_, n);
    pos_ += bytes.size();
    return bytes;
  }
  void skip_to(size_t pos) { pos_ = pos; }
  // Starts the next segment, whose first byte is new flags for the characters that follow.
  std::optional<unsigned char> next_segment_flags() {
    if (!next_continuation() || segment_.empty()) return std::nullopt;
    pos_ = 1;
    return static_cast<unsigned char>(segment_[0]);
  }
  // Skips `n` bytes across segments; false when the segments run out first.
  bool skip(uint64_t n) {
    while (n > 0) {
      if (!ensure_data()) return false;
      const size_t step = static_cast<size_t>(std::min<uint64_t>(n, left()));
      pos_ += step;
      n -= step;
    }
    return true;
  }

 private:
  bool next_continuation() {
    const auto record = record_at(stream_, next_);
    if (!record || record->type != kContinue) return false;
    segment_ = record->payload;
    next_ = record->next;
    pos_ = 0;
    return true;
  }

  std::string_view stream_;
  std::string_view segment_;
  size_t next_;
  size_t pos_ = 0;
};

// Characters of one shared string, which may continue in the next segments; two-byte units
// with a high byte of D8 to DF are dropped.
std::optional<std::string> shared_string_chars(SegmentReader& reader, size_t count, bool two_byte) {
  std::string text;
  while (count > 0) {
    const size_t width = two_byte ? 2 : 1;
    const size_t fit = std::min(count, reader.left() / width);
    const std::string_view bytes = reader.take(fit * width);
    for (size_t i = 0; i < fit; ++i) {
      if (two_byte) {
        const char32_t unit = *le16_at(bytes, 2 * i);
        if (unit < 0xD800 || unit > 0xDFFF) utf8::append(text, unit);
      } else {
        utf8::append(text, windows1252_char(static_cast<unsigned char>(bytes[i])));
      }
    }
    count -= fit;
    if (count == 0) break;
    const auto flags = reader.next_segment_flags();
    if (!flags) return std::nullopt;
    two_byte = *flags & 1;
  }
  return text;
}

void append_shared_strings(std::string_view stream, const Record& record, std::string& text) {
  if (record.payload.size() < 8) return;
  SegmentReader reader(stream, record);
  reader.skip_to(8);
  for (size_t n = 0; n < kMostSharedStrings && text.size() <= kTextLimit; ++n) {
    if (!reader.ensure_data() || reader.left() < 3) return;
    const std::string_view head = reader.take(3);
    const uint16_t count = *le16_at(head, 0);
    const auto flags = static_cast<unsigned char>(head[2]);
    uint64_t runs = 0, extension = 0;
    if (flags & 8) {
      if (reader.left() < 2) return;
      runs = *le16_at(reader.take(2), 0);
    }
    if (flags & 4) {
      if (reader.left() < 4) return;
      extension = *le32_at(reader.take(4), 0);
    }
    const auto chars = shared_string_chars(reader, count, flags & 1);
    if (!chars) return;
    if (has_letter_or_digit(*chars)) {
      text += *chars;
      text += '\n';
    }
    if (!reader.skip(4 * runs + extension)) return;
  }
}

void append_sheet_name(std::string_view payload, std::string& text) {
  if (payload.size() <= 8) return;
  const auto length = static_cast<unsigned char>(payload[6]);
  text += biff_chars(payload, 8, length, payload[7] & 1);
  text += '\n';
}

void append_label(std::string_view payload, std::string& text) {
  if (payload.size() <= 9) return;
  text += biff_chars(payload, 9, *le16_at(payload, 6), payload[8] & 1);
  text += '\n';
}

}  // namespace

std::string workbook_text(std::string_view stream) {
  std::string text;
  for (auto record = record_at(stream, 0); record && text.size() <= kTextLimit; record = record_at(stream, record->next)) {
    if (record->type == kSheet) {
      append_sheet_name(record->payload, text);
    } else if (record->type == kLabel) {
      append_label(record->payload, text);
    } else if (record->type == kSharedStrings) {
      append_shared_strings(stream, *record, text);
    }
  }
  return text;
}

}  // namespace quorvel
