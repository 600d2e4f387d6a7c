// Office Open XML, EPUB and OpenDocument files to text: the archive entries that carry the
// document's text, read in reading order within a byte budget and stripped of markup. Never
// throws; used by the zip-document route and by old-Office files that are really zip archives.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "understand/extract/zip_archive.h"

namespace quorvel {

// Where a text part comes in reading order: by group, then number, then name.
struct ZipPartRank {
  uint8_t group = 0;
  uint32_t number = 0;
  bool operator==(const ZipPartRank&) const = default;
};

// The rank of `entry` among the text parts of a document with this extension; nothing when
// the entry is not a text part.
std::optional<ZipPartRank> zip_part_rank(std::string_view extension, std::string_view entry);

// Text of the document's parts; nothing when the file is not a zip archive.
std::optional<std::string> zip_document_text(const std::filesystem::path& path, std::string_view extension);
std::optional<std::string> zip_document_text(const ZipArchive& archive, std::string_view extension);

}  // namespace quorvel
