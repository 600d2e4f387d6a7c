// Text of an Excel 97-2003 workbook stream: sheet names, the shared strings and the labels of
// its BIFF8 records. Pure function; used by the old-Office reader.
#pragma once

#include <string>
#include <string_view>

namespace quorvel {

// Sheet names, shared strings holding a letter or digit, and labels, one a line; about 64 KiB
// at most. Reading stops at the first record that runs past the end.
std::string workbook_text(std::string_view stream);

}  // namespace quorvel
