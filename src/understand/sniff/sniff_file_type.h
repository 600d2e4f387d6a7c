// The file-type sniffer of inspection: names the type of a file from its first bytes (magic
// numbers), as the extension such a file usually has. Only the extension matters to callers: its
// kind may replace the kind the file's name gives. Pure; safe from any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorvel {

// How many of a file's first bytes inspection reads for sniffing.
inline constexpr size_t kSniffReadLimit = 8'192;

// The extension (lower case, no dot) of the first recognised type, or nothing. Zip containers
// (docx, xlsx, pages ...) are named "zip" and epub files "epub"; compound files only when their
// root class id names the program (see container_types.h). Only the first kSniffReadLimit bytes
// count.
std::optional<std::string> sniff_file_type(std::string_view bytes);

}  // namespace quorvel
