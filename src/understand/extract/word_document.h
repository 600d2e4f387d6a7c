// Text of a Word 97-2003 document from its piece table: the WordDocument stream holds the
// characters, the table stream the list of pieces. Pure functions; used by the old-Office reader.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// "1Table" or "0Table": which table stream the WordDocument stream says it uses.
std::string_view word_table_stream_name(std::string_view word_document);

// The document's text with field codes dropped and paragraph marks as line feeds; nothing when
// the piece table is missing or points outside the WordDocument stream.
std::optional<std::string> word_piece_text(std::string_view word_document, std::string_view table);

}  // namespace quorvel
