/*
 * Rebuilds a Word document's text by following its piece table. word_piece_text finds the Clx
 * through two fixed offsets in the WordDocument stream, piece_table isolates the PlcPcd inside it,
 * and the decoded pieces go in order to a single WordTextWriter. That writer keeps its field state
 * between pieces, so an instruction that spans two pieces is still dropped.
 */
#include "understand/extract/word_document.h"

#include <vector>

#include "understand/extract/little_endian.h"
#include "understand/extract/text_decode.h"
#include "util/utf8.h"

namespace quorvel {
namespace {

constexpr uint32_t kCompressedPiece = 0x4000'0000;
constexpr uint32_t kMostPieceChars = 200'000;
constexpr size_t kTextLimit = 65'537;

// The PlcPcd of the Clx: the Prc entries before it are skipped.
std::optional<std::string_view> piece_table(std::string_view clx) {
  size_t pos = 0;
  while (pos < clx.size()) {
    if (clx[pos] == 1) {
      const auto size = le16_at(clx, pos + 1);
      if (!size) return std::nullopt;
      // An entry takes one type byte, two length bytes and its data; a length that overshoots the
      // Clx ends the loop with nothing.
      pos += 3 + *size;
    } else if (clx[pos] == 2) {
      const auto lcb = le32_at(clx, pos + 1);
      // The minimum of 4 keeps the piece count computed from this size from wrapping below zero.
      if (!lcb || *lcb < 4 || clx.size() - (pos + 5) < *lcb) return std::nullopt;
      return clx.substr(pos + 5, *lcb);
    } else {
      return std::nullopt;
    }
  }
  return std::nullopt;
}

// Appends a piece's characters: cell marks as blanks, paragraph and page marks as line feeds,
// field instructions (between marks 19 and 20 or 21) and other control characters dropped.
class WordTextWriter {
 public:
  void append(std::string_view utf8) {
    for (size_t pos = 0; pos < utf8.size();) {
      const char32_t c = utf8::decode_next(utf8, pos);
      // Mark 20 ends the instruction and lets the field's result through; mark 21 does so for a
      // field without a result.
      if (c == 19) {
        in_instruction_ = true;
      } else if (c == 20 || c == 21) {
        in_instruction_ = false;
      } else if (in_instruction_) {
        continue;
      } else if (c == 7) {
        text_ += ' ';
      } else if (c == 11 || c == 12 || c == 13) {
        text_ += '\n';
      } else if ((c < 32 && c != '\t') || (c >= 127 && c <= 159)) {
        continue;
      } else {
        utf8::append(text_, c);
      }
    }
  }
  std::string& text() { return text_; }

 private:
  std::string text_;
  bool in_instruction_ = false;
};

}  // namespace

std::string_view word_table_stream_name(std::string_view word_document) {
  const bool one_table = word_document.size() > 11 && (static_cast<unsigned char>(word_document[11]) & 2);
  return one_table ? "1Table" : "0Table";
}

std::optional<std::string> word_piece_text(std::string_view word_document, std::string_view table) {
  if (word_document.size() < 426) return std::nullopt;
  // The size check above covers both reads, as 422 + 4 = 426.
  const uint32_t fc_clx = *le32_at(word_document, 418);
  const uint32_t lcb_clx = *le32_at(word_document, 422);
  if (lcb_clx == 0 || fc_clx > table.size() || table.size() - fc_clx < lcb_clx) return std::nullopt;
  const auto plc = piece_table(table.substr(fc_clx, lcb_clx));
  if (!plc) return std::nullopt;

  // n pieces need n + 1 positions of 4 bytes and n descriptors of 8, which is 12n + 4 bytes: 28
  // bytes hold 2 pieces.
  const size_t pieces = (plc->size() - 4) / 12;
  WordTextWriter writer;
  for (size_t i = 0; i < pieces && writer.text().size() < kTextLimit; ++i) {
    const uint32_t cp_start = *le32_at(*plc, 4 * i);
    const uint32_t cp_end = *le32_at(*plc, 4 * (i + 1));
    const auto fc = le32_at(*plc, 4 * (pieces + 1) + 8 * i + 2);
    if (!fc) return std::nullopt;
    // A reversed or empty range counts as no characters, though its offset must still lie in the
    // stream.
    const uint64_t count = cp_end > cp_start ? std::min(cp_end - cp_start, kMostPieceChars) : 0;
    const bool compressed = *fc & kCompressedPiece;
    // A compressed piece stores twice its byte offset: 0x40000800 means byte 0x400.
    const uint64_t offset = compressed ? (*fc & ~kCompressedPiece) / 2 : *fc;
    const uint64_t length = compressed ? count : 2 * count;
    // The offset is compared first so that the subtraction cannot wrap.
    if (offset > word_document.size() || word_document.size() - offset < length) return std::nullopt;
    const std::string_view bytes = word_document.substr(offset, length);
    writer.append(compressed ? windows1252_to_utf8(bytes) : utf16_to_utf8(bytes, Utf16Order::Little, U' '));
  }
  return std::move(writer.text());
}

}  // namespace quorvel
