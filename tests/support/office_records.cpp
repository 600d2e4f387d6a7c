/*
 * Builds the streams as plain byte strings. word_streams appends each piece's text to the first
 * stream while collecting character positions and file offsets, then assembles the second stream
 * from them and writes its place back into the first.
 */
#include "support/office_records.h"

#include "support/compound_file_writer.h"

namespace quorvel::testing {

WordStreams word_streams(const std::vector<WordPiece>& pieces) {
  WordStreams streams;
  std::string& word = streams.word_document;
  word.assign(1024, '\0');
  word[11] = 0x02;  // the table stream is "1Table"
  std::string positions = le32(0);
  std::string descriptors;
  uint32_t cp = 0;
  std::vector<uint32_t> fcs;
  for (const auto& piece : pieces) {
    const auto offset = static_cast<uint32_t>(word.size());
    if (piece.eight_bit) {
      for (const char16_t c : piece.text) word.push_back(static_cast<char>(c));
      // An eight-bit piece records twice its offset with bit 30 set: text at 1024 gives 2048 |
      // 0x40000000 = 0x40000800.
      fcs.push_back((offset * 2) | 0x4000'0000);
    } else {
      word += utf16le(piece.text);
      fcs.push_back(offset);
    }
    cp += static_cast<uint32_t>(piece.text.size());
    positions += le32(cp);
  }
  std::string& table = streams.table;
  table = "table stream header";
  const auto fc_clx = static_cast<uint32_t>(table.size());
  const std::string prc = "\x01" + le16(3) + "abc";
  // The 5 counts the 0x02 tag and the four-byte length ahead of the positions.
  const size_t plc_start = fc_clx + prc.size() + 5;
  for (size_t i = 0; i < fcs.size(); ++i) {
    // Skips the two bytes that open an eight-byte descriptor. For a single piece: 30 + 8 + 0 + 2 =
    // 40.
    streams.fc_offsets.push_back(plc_start + positions.size() + 8 * i + 2);
    descriptors += le16(0) + le32(fcs[i]) + le16(0);
  }
  const std::string plc = positions + descriptors;
  table += prc + "\x02" + le32(static_cast<uint32_t>(plc.size())) + plc;
  word.replace(418, 4, le32(fc_clx));
  word.replace(422, 4, le32(static_cast<uint32_t>(table.size() - fc_clx)));
  return streams;
}

std::string biff_record(uint16_t type, std::string_view payload) {
  return le16(type) + le16(static_cast<uint16_t>(payload.size())) + std::string(payload);
}

std::string ppt_record(uint16_t version, uint16_t type, std::string_view payload) {
  return le16(version) + le16(type) + le32(static_cast<uint32_t>(payload.size())) + std::string(payload);
}

}  // namespace quorvel::testing
