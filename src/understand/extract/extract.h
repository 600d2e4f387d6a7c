// Text of one file for classification, recognition and search: `extract_file_text` chooses a
// reader by extension, bounds every read and normalises the result. Nothing here throws or
// reports an error; every failure is NoText. Runs on its caller's thread and takes no lock.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "understand/extract/extract_outcome.h"
#include "understand/extract/finish_text.h"
#include "understand/extract/text_decode.h"
#include "understand/ocr/ocr_budget.h"
#include "util/file_prefix.h"

namespace quorvel {

// Read limits, in bytes.
inline constexpr uint64_t kPlainTextReadLimit = 65'536;
inline constexpr uint64_t kMarkupReadLimit = 262'144;
inline constexpr uint64_t kRtfAndMailReadLimit = 524'288;
// Zip, compound-file and iWork documents larger than this are not opened.
inline constexpr uint64_t kLargestContainerFile = 41'943'040;

// Text of the file at `path`. `extension` is lower case without the dot (compared exactly);
// `size` is the file's length from its metadata. Text recognition takes its units from `ocr_budget`.
ExtractOutcome extract_file_text(const std::filesystem::path& path, std::string_view extension, uint64_t size,
                                 OcrAllowance& ocr_budget);

}  // namespace quorvel
