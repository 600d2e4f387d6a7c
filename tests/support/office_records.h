// Builds the streams of old Office files for tests: a WordDocument stream with its piece table,
// BIFF8 records of Excel and records of PowerPoint.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorvel::testing {

struct WordPiece {
  std::u16string text;
  bool eight_bit = false;  // stored one byte a character (characters below 256)
};

struct WordStreams {
  std::string word_document;  // says it uses the "1Table" stream
  std::string table;
  std::vector<size_t> fc_offsets;  // where each piece's position lies in `table`
};

// The pieces' text stored after a 1,024-byte header, and a table stream whose Clx holds one
// property entry and the piece table.
WordStreams word_streams(const std::vector<WordPiece>& pieces);

// One BIFF record: type, length, payload.
std::string biff_record(uint16_t type, std::string_view payload);

// One PowerPoint record; a container (version 0xF) holds its child records as payload.
std::string ppt_record(uint16_t version, uint16_t type, std::string_view payload);

}  // namespace quorvel::testing
