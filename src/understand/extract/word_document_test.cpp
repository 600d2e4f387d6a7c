/*
 * Checks the piece-table reader on a two-piece document built by word_streams, one piece 8-bit and
 * one UTF-16. The tests pin the exact text, the table stream chosen from the flag byte, and the
 * empty result for a range of single damages.
 */
#include "understand/extract/word_document.h"

#include <gtest/gtest.h>

#include <functional>

#include "support/compound_file_writer.h"
#include "support/office_records.h"

namespace quorvel {
namespace {

using testing::le32;
using testing::word_streams;
using testing::WordStreams;

// Covers Windows-1252 quotes, a field with instruction and result, cell and break marks, dropped
// controls and a lone surrogate, which comes out as a blank. Literals are split where a following
// letter such as "d" or "c" would be taken as part of the hex escape.
WordStreams sample() {
  return word_streams({{u"Invoice \x93" u"draft\x94\r", true},
                       {u"Caf\u00e9 \x13 HYPERLINK \"http://x.example\" \x14Link\x15 end\x07" u"cell\x0bline\x0cpage\x01\x7f\x85ok\ta\xD800" u"b"}});
}

TEST(WordPieceText, ReadsPiecesInOrderWithoutFieldCodes) {
  const WordStreams streams = sample();
  EXPECT_EQ(word_table_stream_name(streams.word_document), "1Table");
  EXPECT_EQ(word_piece_text(streams.word_document, streams.table),
            "Invoice \u201Cdraft\u201D\nCafé Link end cell\nline\npageok\ta b");
}

TEST(WordPieceText, ChoosesTheTableStreamByFlag) {
  std::string word = sample().word_document;
  word[11] = 0x00;
  EXPECT_EQ(word_table_stream_name(word), "0Table");
  EXPECT_EQ(word_table_stream_name("short"), "0Table");
}

TEST(WordPieceText, GivesNothingForADamagedPieceTable) {
  const WordStreams good = sample();
  // The reader takes the Clx position from offset 418 and its length from 422; table bytes 19 and
  // 20 hold an entry's type and low length byte.
  const std::pair<const char*, std::function<void(WordStreams&)>> damages[] = {
      {"WordDocument under 426 bytes", [](WordStreams& s) { s.word_document.resize(425); }},
      {"empty Clx", [](WordStreams& s) { s.word_document.replace(422, 4, le32(0)); }},
      {"Clx past the table", [](WordStreams& s) { s.word_document.replace(418, 4, le32(0x7FFFFFF0)); }},
      {"Clx longer than the table", [](WordStreams& s) { s.word_document.replace(422, 4, le32(0xFFFFFFFF)); }},
      {"unknown Clx entry", [](WordStreams& s) { s.table[19] = 0x03; }},
      {"property entry running out", [](WordStreams& s) { s.table[20] = '\xFF'; }},
      {"piece past the stream", [](WordStreams& s) { s.table.replace(s.fc_offsets[1], 4, le32(0x00FFFFFF)); }},
      {"compressed piece past the stream", [](WordStreams& s) { s.table.replace(s.fc_offsets[0], 4, le32(0x7FFFFFFF)); }},
  };
  for (const auto& [what, damage] : damages) {
    // Each damage gets its own copy, so a failure cannot come from an earlier one.
    WordStreams streams = good;
    damage(streams);
    EXPECT_EQ(word_piece_text(streams.word_document, streams.table), std::nullopt) << what;
  }
}

}  // namespace
}  // namespace quorvel
