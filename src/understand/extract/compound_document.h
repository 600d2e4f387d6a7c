// Old Office and Outlook files (doc, dot, xls, xlt, ppt, pps, msg) to text. The content decides
// first: such files are often RTF, HTML, plain text or zip documents under an old extension;
// real compound files go to the Word, Excel, PowerPoint or Outlook reader, with a scan for text
// runs when a record reader finds nothing. Never throws; used by the extraction dispatch.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "understand/cfb/compound_file.h"

namespace quorvel {

// Text of the file; nothing when it cannot be read or holds no readable stream.
std::optional<std::string> compound_document_text(const std::filesystem::path& path, std::string_view extension);

// Text of an opened compound file, by extension: msg, doc/dot, xls/xlt, else PowerPoint.
std::optional<std::string> compound_file_text(const CompoundFile& file, std::string_view extension);

}  // namespace quorvel
