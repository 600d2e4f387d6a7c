// Which documents the dated-documents scan reads, by extension. Pure.
#pragma once

#include <string_view>

namespace quorvel {

// True for the 17 document and image extensions the scan reads (lower case, without the dot).
bool is_dated_docs_extension(std::string_view extension);

}  // namespace quorvel
