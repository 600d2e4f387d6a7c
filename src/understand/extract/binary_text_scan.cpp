/*
 * Pulls readable text out of raw bytes by reading them three ways: as UTF-16 from even offsets, as
 * UTF-16 from odd offsets, and as single bytes. Each reading is a scanner that hands out its next
 * kept run on demand, so the three can be merged by start offset. The merge writes each distinct
 * text once, until the output passes its limit or the scanners run dry.
 */
#include "understand/extract/binary_text_scan.h"

#include <array>
#include <optional>
#include <unordered_set>

#include "understand/extract/binary_scan_noise.h"
#include "understand/extract/little_endian.h"
#include "understand/extract/text_decode.h"
#include "understand/extract/text_runs.h"
#include "util/text/unicode_text.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr size_t kTextLimit = 65'535;

// A character outside these ranges ends a run. This breaks up 8-bit text read as UTF-16: "ab"
// gives 0x6261, which is refused.
bool is_allowed(char32_t c) {
  return (c >= 0x20 && c <= 0x7E) || (c >= 0xA0 && c <= 0x24F) || (c >= 0x370 && c <= 0x52F) ||
         (c >= 0x600 && c <= 0x6FF) || (c >= 0x900 && c <= 0xDFF) || (c >= 0x2010 && c <= 0x202F) ||
         (c >= 0x20A0 && c <= 0x20BF);
}

struct TextRun {
  size_t offset;
  std::string text;
};

// Yields the kept runs of one reading of the bytes (UTF-16 at even or odd offsets, or 8-bit),
// in the order they start, without holding more than the run being built.
class RunScanner {
 public:
  enum class Mode { Utf16Even, Utf16Odd, Bytes };

  RunScanner(std::string_view data, Mode mode)
      : data_(data), mode_(mode), pos_(mode == Mode::Utf16Odd ? 1 : 0), step_(mode == Mode::Bytes ? 1 : 2) {}

  std::optional<TextRun> next() {
    // The bound guarantees both bytes of a unit, so the result of le16_at can be used unchecked; a
    // lone last byte is skipped.
    while (pos_ + step_ <= data_.size()) {
      const size_t at = pos_;
      pos_ += step_;
      const std::optional<char32_t> c = mode_ == Mode::Bytes ? byte_char(static_cast<unsigned char>(data_[at]))
                                                             : unit_char(*le16_at(data_, at));
      if (c) {
        if (run_.empty()) start_ = at;
        utf8::append(run_, *c);
        last_ = *c;
      } else if (auto kept = end_run()) {
        return kept;
      }
    }
    // The end of the data closes the last run. Later calls find the run empty and return none.
    return end_run();
  }

 private:
  static std::optional<char32_t> unit_char(char32_t unit) {
    if (!is_allowed(unit)) return std::nullopt;
    return unit;
  }

  // A high byte extends only a run whose last character is a letter.
  std::optional<char32_t> byte_char(unsigned char byte) const {
    // 0xFF needs its own test, since as U+00FF it would pass is_allowed.
    if (byte < 0x20 || byte == 0x7F || byte == 0xFF) return std::nullopt;
    const char32_t c = windows1252_char(byte);
    if (!is_allowed(c)) return std::nullopt;
    if (byte >= 0x80 && (run_.empty() || !is_letter(last_))) return std::nullopt;
    return c;
  }

  // Clears the run even when it is rejected, so the next one starts fresh. The offset is that of
  // the first character before trimming.
  std::optional<TextRun> end_run() {
    if (run_.empty()) return std::nullopt;
    const std::string_view trimmed = trim_white_space(run_);
    std::optional<TextRun> kept;
    if (reads_like_words(trimmed, 3, 4) && !is_binary_scan_noise(trimmed)) kept = TextRun{start_, std::string(trimmed)};
    run_.clear();
    return kept;
  }

  std::string_view data_;
  Mode mode_;
  size_t pos_;
  size_t step_;
  std::string run_;
  size_t start_ = 0;
  char32_t last_ = 0;
};

}  // namespace

std::string scan_binary_text(std::string_view bytes) {
  bytes = bytes.substr(0, kBinaryScanLimit);
  std::array<RunScanner, 3> scanners = {RunScanner(bytes, RunScanner::Mode::Utf16Even),
                                        RunScanner(bytes, RunScanner::Mode::Utf16Odd),
                                        RunScanner(bytes, RunScanner::Mode::Bytes)};
  std::array<std::optional<TextRun>, 3> heads;
  for (size_t i = 0; i < scanners.size(); ++i) heads[i] = scanners[i].next();

  std::string text;
  std::unordered_set<std::string> seen;
  // Tested before a run is added, so the last run is written whole and may pass the limit.
  while (text.size() <= kTextLimit) {
    // The run that starts first; on equal offsets the reading that found it first.
    std::optional<size_t> first;
    for (size_t i = 0; i < heads.size(); ++i) {
      if (heads[i] && (!first || heads[i]->offset < heads[*first]->offset)) first = i;
    }
    if (!first) break;
    if (seen.insert(heads[*first]->text).second) {
      text += heads[*first]->text;
      text += '\n';
    }
    // Only the scanner whose run was taken moves on, also after a duplicate; otherwise the loop
    // would pick the same run forever.
    heads[*first] = scanners[*first].next();
  }
  return text;
}

}  // namespace quorvel
