// Pages, Numbers and Keynote documents to text: the Snappy-compressed archive files under
// "Index/" are unpacked and scanned for runs of readable text. Never throws; used by the iWork
// route.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "understand/extract/zip_archive.h"

namespace quorvel {

// Text runs of the document's archive files; nothing when they hold no meaningful text or the
// file is not a zip archive.
std::optional<std::string> iwork_document_text(const std::filesystem::path& path);
std::optional<std::string> iwork_document_text(const ZipArchive& archive);

// Readable text runs of one ".iwa" archive file, each followed by a line feed, appended to
// `text`; blocks stop being unpacked once `text` is longer than `text_limit` bytes.
void append_iwa_text_runs(std::string_view iwa, std::string& text, size_t text_limit);

}  // namespace quorvel
